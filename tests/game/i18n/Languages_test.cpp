// The current language and what follows it in the UI: the item and URL swaps and the component
// pass over "lang" controllers.
#include "game/i18n/Languages.h"

#include "engine/core/StaticState.h"
#include "support/UiFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiLoader.h"
#include "uikit/UiPackage.h"
#include "uikit/UiPackageItem.h"

#include <gtest/gtest.h>

namespace {

using Tankorb::Languages;

class LanguagesTest : public testing::Test {
protected:
    // The current language is static state, so a switch made in one test would otherwise be the
    // starting point of the next.
    void SetUp() override { engine::StaticState::resetAll(); }
    void TearDown() override { engine::StaticState::resetAll(); }
};

TEST_F(LanguagesTest, StartsInChineseAndSwitchesBetweenSupportedCodes) {
    // The order matters as well as the content: currLangIndex is the position in this list, so cn
    // is 0 and en is 1.
    EXPECT_EQ(Languages::supportedLanguages, (std::vector<std::string>{"cn", "en"}));
    EXPECT_EQ(Languages::currLang(), "cn");
    EXPECT_EQ(Languages::currLangIndex(), 0);

    Languages::SetLanguage("en");
    EXPECT_EQ(Languages::currLang(), "en");
    EXPECT_EQ(Languages::currLangIndex(), 1);

    Languages::SetLanguage("cn");
    EXPECT_EQ(Languages::currLang(), "cn");
    EXPECT_EQ(Languages::currLangIndex(), 0);
}

TEST_F(LanguagesTest, UnsupportedCodesChangeNothing) {
    // Starts from en and not from the default, so that an unsupported code falling back to cn
    // would be noticed.
    Languages::SetLanguage("en");
    // Besides unknown and empty codes these are near misses: other case, a trailing space, and a
    // supported code with a letter appended.
    for (const char* code : {"fr", "", "EN", "en ", "cnx"}) {
        Languages::SetLanguage(code);
        EXPECT_EQ(Languages::currLang(), "en") << "code \"" << code << "\"";
        EXPECT_EQ(Languages::currLangIndex(), 1);
    }
}

TEST_F(LanguagesTest, ResetReturnsToChinese) {
    // Moves away from the default first; otherwise the reset would have no visible effect.
    Languages::SetLanguage("en");
    engine::StaticState::resetAll();
    EXPECT_EQ(Languages::currLang(), "cn");
    EXPECT_EQ(Languages::currLangIndex(), 0);
}

} // namespace

// --- what follows the language in the UI ---

namespace {

using nlohmann::json;
using Tankorb::Languages;

class LanguagesUiTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        json shape = {{"color", "#FFFFFF"}};
        json items = json::array();
        // The names cover the suffix rules: a pair of twins, a base name that itself contains "@",
        // a cn item without an en twin, a language that is not supported, and a name without a
        // suffix.
        for (const char* name : {"title@cn", "title@en", "a@b@cn", "a@b@en", "solo@cn", "title@jp", "plain"})
            items.push_back({{"name", name}, {"type", "image"}, {"size", {10, 10}}, {"shape", shape}});
        // back() is "plain" at this point, so this must run before the components are appended
        // below.
        items.back()["size"] = {30, 30};
        items[1]["size"] = {20, 10}; // title@en: told apart by its size
        items.push_back({{"name", "Panel"}, {"type", "component"}, {"file", "Panel.json"}});
        items.push_back({{"name", "Inner"}, {"type", "component"}, {"file", "Inner.json"}});
        items.push_back({{"name", "Deep"}, {"type", "component"}, {"file", "Deep.json"}});
        // The outer braces make an array holding one controller object. Its pages are in the same
        // order as supportedLanguages, so the language index serves as the page index.
        json lang = {{{"name", "lang"}, {"pages", {"cn", "en"}}}};
        // Panel contains Inner and Inner contains Deep, each with its own "lang" controller, so
        // the pass has to descend two levels.
        addPackage("Lang", items,
                   {{"Deep.json", {{"size", {10, 10}}, {"controllers", lang}}},
                    {"Inner.json",
                     {{"size", {20, 20}},
                      {"controllers", lang},
                      {"children", {{{"type", "component"}, {"name", "deep"}, {"src", "ui://Lang/Deep"}}}}}},
                    {"Panel.json",
                     {{"size", {100, 100}},
                      {"controllers", lang},
                      {"children",
                       {{{"type", "component"}, {"name", "inner"}, {"src", "ui://Lang/Inner"}},
                        {{"type", "loader"}, {"name", "icon"}, {"size", {40, 40}}}}}}}});
    }
    static std::shared_ptr<const uikit::UiPackageItem> item(const char* name) {
        return uikit::UiPackage::getByName("Lang")->itemByName(name);
    }
};

struct ItemCase {
    const char* lang;
    const char* name;
    const char* expected;
};

TEST_F(LanguagesUiTest, ItemSwapTakesTheCurrentLanguagesTwinOnly) {
    const ItemCase cases[] = {
        {"en", "title@cn", "title@en"}, {"cn", "title@en", "title@cn"}, {"cn", "title@cn", "title@cn"},
        {"cn", "title@jp", "title@jp"}, {"en", "plain", "plain"},       {"en", "a@b@cn", "a@b@en"},
        {"en", "solo@cn", "solo@cn"}, // no twin in the package: kept
    };
    for (const ItemCase& c : cases) {
        Languages::SetLanguage(c.lang);
        auto it = item(c.name);
        ASSERT_NE(it, nullptr) << c.name;
        // The pointer is passed by reference and replaced by the twin. Where there is no twin, or
        // the suffix is not a supported language, it keeps its item and does not become null.
        Languages::UseLanguage(it);
        ASSERT_NE(it, nullptr) << c.name;
        EXPECT_EQ(it->name, c.expected) << c.lang << " " << c.name;
    }
    std::shared_ptr<const uikit::UiPackageItem> none;
    // A null item is accepted and stays null.
    Languages::UseLanguage(none);
    EXPECT_EQ(none, nullptr);
}

struct UrlCase {
    const char* lang;
    const char* url;
    const char* expected;
};

TEST_F(LanguagesUiTest, UrlSwapFollowsPackageItemsAndWebFileNames) {
    // For web addresses just the suffix of the file name changes, and the scheme is matched in
    // either case. The dot in "v1.2" belongs to a folder, so it does not start an extension and
    // "banner@cn" still becomes "banner@en". For package items the twin must exist, so an unknown
    // item or package leaves the URL as it was.
    const UrlCase cases[] = {
        {"en", "http://cdn.example/img/banner@cn.png", "http://cdn.example/img/banner@en.png"},
        {"cn", "HTTPS://cdn.example/banner@en.jpg", "HTTPS://cdn.example/banner@cn.jpg"},
        {"en", "https://cdn.example/v1.2/banner@cn", "https://cdn.example/v1.2/banner@en"},
        {"cn", "http://cdn.example/banner@cn.png", "http://cdn.example/banner@cn.png"},
        {"en", "http://cdn.example/banner@jp.png", "http://cdn.example/banner@jp.png"},
        {"en", "http://cdn.example/banner.png", "http://cdn.example/banner.png"},
        {"en", "httpbanner@cn.png", "httpbanner@cn.png"}, // no folder
        {"en", "ftp://cdn.example/banner@cn.png", "ftp://cdn.example/banner@cn.png"},
        {"en", "banner@cn.png", "banner@cn.png"},
        {"en", "", ""},
        {"en", "ui://Lang/title@cn", "ui://Lang/title@en"},
        {"en", "ui://Lang/solo@cn", "ui://Lang/solo@cn"},
        {"en", "ui://Lang/missing@cn", "ui://Lang/missing@cn"},
        {"en", "ui://Nowhere/title@cn", "ui://Nowhere/title@cn"},
    };
    for (const UrlCase& c : cases) {
        Languages::SetLanguage(c.lang);
        // UseLanguage rewrites its argument in place, so each case works on a copy.
        std::string url = c.url;
        Languages::UseLanguage(url);
        EXPECT_EQ(url, c.expected) << c.lang << " " << c.url;
    }
}

TEST_F(LanguagesUiTest, ComponentPassSetsEveryPackageComponentsLangControllerDepthFirst) {
    // panel owns the object; comp is a plain pointer into it and is valid as long as panel lives.
    auto panel = uikit::UiPackage::createObject("Lang", "Panel");
    auto* comp = panel->as<uikit::UiComponent>();
    // A container made in code is not a package component: the pass leaves it alone.
    auto loose = std::make_shared<uikit::UiComponent>();
    // It has the same controller name and pages as the package components, so its origin is the
    // one thing that can make the pass leave it out.
    loose->addController(std::make_unique<uikit::UiController>("lang", std::vector<std::string>{"cn", "en"}));
    comp->addChild(loose);

    // English comes first because a new controller is on page 0, which is also the page for cn;
    // going to 1 shows that the pass acted.
    Languages::SetLanguage("en");
    Languages::UseLanguage(comp);
    EXPECT_EQ(comp->getController("lang")->selectedIndex(), 1);
    EXPECT_EQ(comp->getChildAs<uikit::UiComponent>("inner")->getController("lang")->selectedIndex(), 1);
    EXPECT_EQ(comp->getChildAs<uikit::UiComponent>("inner/deep")->getController("lang")->selectedIndex(), 1);
    EXPECT_EQ(loose->getController("lang")->selectedIndex(), 0);

    // The way back shows that the pass sets the page for the current language in both directions.
    Languages::SetLanguage("cn");
    Languages::UseLanguage(comp);
    EXPECT_EQ(comp->getChildAs<uikit::UiComponent>("inner/deep")->getController("lang")->selectedIndex(), 0);
    // A null component is accepted. The cast gives the argument the type of the component
    // overload.
    Languages::UseLanguage(static_cast<uikit::UiComponent*>(nullptr));
}

TEST_F(LanguagesUiTest, InstalledHooksSwapWhatLoadersShow) {
    Languages::InstallUIHooks();
    Languages::SetLanguage("en");
    std::vector<std::string> fetched;
    // Stands in for the network: it records the requested URL and finishes at once without a
    // picture, as the test needs nothing but the address.
    uikit::UiLoader::setWebLoader([&](const std::string& url, uikit::UiLoader::WebDone done) {
        fetched.push_back(url);
        done(nullptr, "offline");
    });
    uikit::UiLoader loader;
    // The cn item is 10 by 10 and its en twin 20 by 10, so the content size tells which of them
    // the loader took.
    loader.setUrl("ui://Lang/title@cn");
    EXPECT_EQ(loader.contentSize(), glm::vec2(20, 10)); // the English twin's picture
    // The swap must happen before the web loader is called, so the address recorded is already the
    // English one.
    loader.setUrl("http://cdn.example/banner@cn.png");
    EXPECT_EQ(fetched, (std::vector<std::string>{"http://cdn.example/banner@en.png"}));

    // Calls the package's item filter directly, which shows that the installed hook also works
    // without a loader.
    auto image = uikit::UiPackage::filterItem(item("title@cn"));
    EXPECT_EQ(image->name, "title@en");
}

} // namespace

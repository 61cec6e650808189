// Screens made from a package component: the package loaded on first use from the asset root, the
// component put on its layer, sized to the root, hidden on request, the language applied, the
// callback run before returning.
#include "game/ui/BaseSprite.h"

#include "game/i18n/Languages.h"
#include "support/UiFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiPackageItem.h"

#include <gtest/gtest.h>

namespace Tankorb {
namespace {

using nlohmann::json;

// Each test writes nothing but a small package to the asset root, calls createUIAsync on a
// BaseSprite and inspects the view tree it built. Creation finishes inside the call, so the
// assertions follow it directly, with no UI frames run between. The package's Screen holds a
// nested Part and an image. Both components have a lang controller with the pages cn and en, which
// lets the language be checked at two depths. Disposal is checked from both sides, on the sprite's
// own pointers and on the layer's child count.
class BaseSpriteTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Only written: the sprite must load it itself.
        json shape = {{"color", "#FF0000"}};
        // The two title images differ in suffix and width, and Screen.json refers to title@cn
        // only, so title@en can turn up in a view only through the language swap.
        writePackage(
            "Pkg",
            {{{"name", "Screen"}, {"type", "component"}, {"file", "Screen.json"}},
             {{"name", "Part"}, {"type", "component"}, {"file", "Part.json"}},
             {{"name", "title@cn"}, {"type", "image"}, {"size", {10, 10}}, {"shape", shape}},
             {{"name", "title@en"}, {"type", "image"}, {"size", {20, 10}}, {"shape", shape}}},
            {{"Screen.json",
              {{"size", {400, 300}},
               {"controllers", {{{"name", "lang"}, {"pages", {"cn", "en"}}}}},
               {"children",
                {{{"type", "component"}, {"name", "part"}, {"src", "ui://Pkg/Part"}},
                 {{"type", "image"}, {"name", "title"}, {"src", "ui://Pkg/title@cn"}}}}}},
             {"Part.json",
              {{"size", {50, 50}}, {"controllers", {{{"name", "lang"}, {"pages", {"cn", "en"}}}}}}}});
    }
};

TEST_F(BaseSpriteTest, FirstCreationLoadsThePackageAndLogsAroundTheLoad) {
    BaseSprite sprite;
    int calls = 0;
    BaseSprite* seen = nullptr;
    // SpriteCallback names the callback form that receives the sprite; the tests below pass
    // lambdas without parameters to the same method.
    sprite.createUIAsync("Pkg", "Screen", BaseSprite::SpriteCallback([&](BaseSprite* s) {
                             ++calls;
                             seen = s;
                             EXPECT_NE(s->mainView, nullptr); // already built when called
                         }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, &sprite);
    auto before = std::find_if(logLines().begin(), logLines().end(), [](const std::string& l) {
        return l.find("到了这里UI/Pkg") != std::string::npos;
    });
    auto after = std::find_if(logLines().begin(), logLines().end(), [](const std::string& l) {
        return l.find("加载资源完成UI/Pkg") != std::string::npos;
    });
    // These checks must be fatal and come before the comparison: a missing second line would yield
    // end(), which is greater than any found position and would let the order check pass.
    ASSERT_NE(before, logLines().end());
    ASSERT_NE(after, logLines().end());
    EXPECT_LT(before, after);

    // Drops the first load's lines, so a match below could only come from the second creation.
    clearLog();
    BaseSprite second;
    second.createUIAsync("Pkg", "Part");
    EXPECT_NE(second.mainView, nullptr);
    EXPECT_FALSE(logged("到了这里")); // loaded once
}

TEST_F(BaseSpriteTest, TheViewGoesOnItsLayerSizedToTheRootAndHiddenWhenAsked) {
    BaseSprite matched, designed;
    // The two sprites take opposite values for both flags: both true gives a hidden view of the
    // root's size, both false a visible one of its package size.
    matched.createUIAsync("Pkg", "Screen", {}, true, LayerManager::Top, true);
    designed.createUIAsync("Pkg", "Screen", {}, false, LayerManager::Sprite, false);

    ASSERT_NE(matched.mainView, nullptr);
    EXPECT_EQ(matched.mainView->parent(), LayerManager::getInst().getLayer("Top"));
    EXPECT_EQ(matched.view(), matched.mainView);
    EXPECT_EQ(matched.obj, matched.mainView);
    EXPECT_EQ(matched.comp, matched.mainView);
    EXPECT_FALSE(matched.mainView->visible());
    EXPECT_EQ(matched.mainView->size(), root().size());
    root().setScreenSize({1080, 1334});
    EXPECT_EQ(matched.mainView->size(), root().size()); // follows the root

    EXPECT_EQ(designed.mainView->parent(), LayerManager::getInst().getLayer("Sprite"));
    EXPECT_TRUE(designed.mainView->visible());
    // The root was resized just above, so 400 x 300 also shows that an unmatched view ignores
    // later root changes.
    EXPECT_EQ(designed.mainView->size(), glm::vec2(400, 300));
    designed.SetActive(false);
    EXPECT_FALSE(designed.mainView->visible());
    designed.SetActive(true);
    EXPECT_TRUE(designed.mainView->visible());
}

TEST_F(BaseSpriteTest, CreationAppliesTheCurrentLanguageToTheTree) {
    Languages::SetLanguage("en");
    BaseSprite sprite;
    sprite.createUIAsync("Pkg", "Screen");
    ASSERT_NE(sprite.comp, nullptr);
    // The pages are listed as cn, en, so en is index 1.
    EXPECT_EQ(sprite.comp->getController("lang")->selectedIndex(), 1);
    auto* part = sprite.comp->getChildAs<uikit::UiComponent>("part");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getController("lang")->selectedIndex(), 1); // the child component too
    uikit::UiObject* title = sprite.GetChild("title");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->packageItem(), nullptr);
    EXPECT_EQ(title->packageItem()->name, "title@en"); // the image item swapped for its twin
}

TEST_F(BaseSpriteTest, AMissingComponentStillCallsBackWithoutAView) {
    BaseSprite sprite;
    bool called = false;
    sprite.createUIAsync("Pkg", "NoSuchUI", [&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_EQ(sprite.mainView, nullptr);
    EXPECT_EQ(sprite.obj, nullptr);
    sprite.SetActive(false); // nothing to hide, nothing breaks
    sprite.Dispose();

    BaseSprite fromNowhere;
    // The flag is still true from the first half, and this callback clears it, so one variable
    // shows that both callbacks ran.
    fromNowhere.createUIAsync("NoSuchPackage", "Screen", [&] { called = false; });
    EXPECT_FALSE(called);
    EXPECT_EQ(fromNowhere.mainView, nullptr);
}

TEST_F(BaseSpriteTest, DisposeTakesTheViewOffItsLayer) {
    BaseSprite sprite;
    sprite.createUIAsync("Pkg", "Screen");
    // This reference keeps the view object alive past Dispose, which nulls mainView, so its
    // disposed state can still be read.
    uikit::UiObjectPtr view = sprite.mainView->shared_from_this();
    EXPECT_EQ(LayerManager::getInst().childCount(LayerManager::Sprite), 1);
    sprite.Dispose();
    EXPECT_TRUE(view->isDisposed());
    EXPECT_EQ(sprite.mainView, nullptr);
    EXPECT_EQ(sprite.view(), nullptr);
    EXPECT_EQ(LayerManager::getInst().childCount(LayerManager::Sprite), 0);
}

} // namespace
} // namespace Tankorb

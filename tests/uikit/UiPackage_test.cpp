// Packages: reading a folder, building its components and images, URLs in all their forms, and
// every kind of broken package: malformed files named with line:column, wrong values with their
// JSON pointer, missing references and self-containing components, all reported at once while
// the good items stay usable and a package that cannot be read leaves the loaded one in place.
#include "support/UiFixture.h"

#include "uikit/UiButton.h"
#include "uikit/UiImage.h"
#include "uikit/UiPackage.h"
#include "uikit/UiTextField.h"

#include <algorithm>

namespace {

using nlohmann::json;
using uikit::UiPackage;

// Writes packages to disk as JSON and picture headers, adds them, and checks both what can be
// built and what is reported. SetUp loads a sound package, Game, that the tests use for lookups,
// as a target for references from another package and as the one that must survive a failed add.
// Tests of broken packages use writePackage and then call UiPackage::add themselves, because they
// need the returned package and error list. An error in one item leaves the package loaded,
// whereas an unreadable package.json gives a null package.
std::string pngHeader(uint32_t w, uint32_t h) {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    s += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            s += char((v >> shift) & 0xFF);
    return s + std::string("\x08\x06\0\0\0", 5);
}

// Looks for the text anywhere in any line, so the tests depend neither on the order of the errors
// nor on the rest of a message. An empty list gives false.
bool anyContains(const std::vector<std::string>& lines, std::string_view text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

class UiPackageTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        writeFile("UI/Game/icons/gem.png", pngHeader(48, 32));
        // The three components are nested: MainUI holds Win as win, and Win holds Btn as btnClose.
        // That is where paths such as win/btnClose come from.
        const json main = {
            {"size", {750, 1334}},
            {"children",
             {{{"type", "image"}, {"name", "bg"}, {"src", "ui://Game/gem"}},
              {{"type", "component"}, {"name", "win"}, {"src", "ui://Game/Win"}, {"xy", {100, 200}}}}}};
        const json win = {
            {"size", {400, 300}},
            {"children",
             {{{"type", "component"}, {"name", "btnClose"}, {"src", "ui://Game/Btn"}, {"title", "X"}},
              {{"type", "text"}, {"name", "tip"}, {"text", "hello"}}}}};
        // nlohmann json makes an object of a list of pairs that start with a string and an array
        // of other lists. The single child therefore stands in one more pair of braces, which
        // makes children an array of one object. Its name, title, matches the title that Win gives
        // the button.
        const json btn = {{"size", {60, 60}},
                          {"extension", "button"},
                          {"children", {{{"type", "text"}, {"name", "title"}, {"size", {60, 60}}}}}};
        addPackage("Game",
                   {{{"id", "m1"}, {"name", "MainUI"}, {"type", "component"}, {"file", "MainUI.json"}},
                    {{"id", "w1"}, {"name", "Win"}, {"type", "component"}, {"file", "Win.json"}},
                    {{"name", "Btn"}, {"type", "component"}, {"file", "Btn.json"}},
                    {{"id", "g1"}, {"name", "gem"}, {"type", "image"}, {"file", "icons/gem.png"}}},
                   {{"MainUI.json", main}, {"Win.json", win}, {"Btn.json", btn}});
    }
};

TEST_F(UiPackageTest, BuildsComponentsThatAreFoundByPath) {
    auto obj = UiPackage::createObject("Game", "MainUI");
    ASSERT_NE(obj, nullptr);
    auto* main = obj->as<uikit::UiComponent>();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->name(), "MainUI");
    EXPECT_EQ(main->size(), glm::vec2(750, 1334));
    // The built object leads back to the package item it came from, here by the item's id rather
    // than its name.
    EXPECT_EQ(main->packageItem()->id, "m1");
    auto* close = main->getChildAs<uikit::UiButton>("win/btnClose");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->title(), "X");
    EXPECT_EQ(main->getChildByPath("win/tip")->text(), "hello");
    EXPECT_EQ(main->getChild("win")->position(), glm::vec2(100, 200));
    auto* bg = main->getChildAs<uikit::UiImage>("bg");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->texturePath(), "UI/Game/icons/gem.png");
    EXPECT_EQ(bg->size(), glm::vec2(48, 32)); // read from the picture's header
    // Each call builds a new tree.
    EXPECT_NE(UiPackage::createObject("Game", "MainUI"), obj);
    auto image = UiPackage::createObjectFromUrl("ui://Game/gem");
    ASSERT_NE(image, nullptr);
    EXPECT_NE(image->as<uikit::UiImage>(), nullptr);
}

TEST_F(UiPackageTest, UrlsInTheirForms) {
    const struct {
        const char* url;
        const char* normal;
    } cases[] = {{"ui://Game/MainUI", "ui://Game/MainUI"},
                 {"UI://Game/MainUI", "ui://Game/MainUI"},
                 {"ui://Game/m1", "ui://Game/MainUI"},
                 {"ui://Game/g1", "ui://Game/gem"},
                 {"ui://Game/Nope", ""},
                 {"ui://Other/MainUI", ""},
                 {"ui://Game", ""},
                 {"ui://Game/", ""},
                 {"http://Game/MainUI", ""},
                 {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(UiPackage::normalizeUrl(c.url), c.normal);
        // Both lookups must agree: an item is found exactly when the normal form is not empty.
        EXPECT_EQ(UiPackage::getItemByUrl(c.url) != nullptr, *c.normal != '\0');
    }
    EXPECT_EQ(UiPackage::getItemUrl("Game", "Win"), "ui://Game/Win");
    EXPECT_EQ(UiPackage::getItemUrl("Game", "w1"), "ui://Game/Win");
    EXPECT_EQ(UiPackage::getItemUrl("Game", "Missing"), "");
    EXPECT_EQ(UiPackage::getItemUrl("Nope", "Win"), "");
    EXPECT_EQ(UiPackage::createObject("Game", "Missing"), nullptr);
    EXPECT_TRUE(logged("no item Missing in package Game"));
}

// The file lies in the folder Game2 but names its package Game, like the one already loaded, so a
// failed read must not replace that one. In the third line, two spaces, the quoted key, the colon,
// a space and the bracket fill columns 1 to 12, which puts the stray comma at 13.
TEST_F(UiPackageTest, AMalformedPackageFileIsNamedWithItsPositionAndLosesNothing) {
    writeFile("UI/Game2/package.json", "{\n  \"name\": \"Game\",\n  \"items\": [,]\n}\n");
    UiPackage::AddResult r = UiPackage::add("UI/Game2");
    EXPECT_EQ(r.package, nullptr);
    ASSERT_EQ(r.errors.size(), 1u);
    // rfind with start 0 can match only at the beginning, so the message has to open with the file
    // and position.
    EXPECT_EQ(r.errors[0].rfind("UI/Game2/package.json:3:13: ", 0), 0u) << r.errors[0];
    EXPECT_TRUE(logged("UI/Game2/package.json:3:13"));
    // The package already loaded is still there, whole.
    EXPECT_NE(UiPackage::createObject("Game", "MainUI"), nullptr);
    UiPackage::AddResult missing = UiPackage::add("UI/Nowhere");
    EXPECT_EQ(missing.package, nullptr);
    EXPECT_TRUE(anyContains(missing.errors, "UI/Nowhere/package.json: cannot read"));
}

TEST_F(UiPackageTest, AMalformedComponentIsReportedAndTheRestStaysUsable) {
    writeFile("UI/P/Good.json", R"({"size": [10, 10]})");
    writeFile(
        "UI/P/Broken.json",
        "{\n  \"size\": [10, 10],\n  \"children\": [\n    {\"type\": \"text\" \"name\": \"t\"}\n  ]\n}");
    writeFile("UI/P/Wrong.json", R"({"size": "big", "children": [{"type": "text", "colour": "#FFF"}]})");
    writePackage("P", {{{"name", "Good"}, {"type", "component"}, {"file", "Good.json"}},
                       {{"name", "Broken"}, {"type", "component"}, {"file", "Broken.json"}},
                       {{"name", "Wrong"}, {"type", "component"}, {"file", "Wrong.json"}}});
    // writePackage wrote JSON files by name; put the raw ones back over them.
    writeFile(
        "UI/P/Broken.json",
        "{\n  \"size\": [10, 10],\n  \"children\": [\n    {\"type\": \"text\" \"name\": \"t\"}\n  ]\n}");
    UiPackage::AddResult r = UiPackage::add("UI/P");
    ASSERT_NE(r.package, nullptr);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(anyContains(r.errors, "UI/P/Broken.json:4:26: ")) << testing::PrintToString(r.errors);
    // This and the next error come from the same file, so checking goes on after the first wrong
    // value.
    EXPECT_TRUE(anyContains(r.errors, "UI/P/Wrong.json: /size: expected [number, number]"));
    EXPECT_TRUE(anyContains(r.errors, "UI/P/Wrong.json: /children/0/colour: unknown key"));
    EXPECT_NE(UiPackage::createObject("P", "Good"), nullptr);
    EXPECT_EQ(UiPackage::createObject("P", "Broken"), nullptr);
    // The log repeats the original parse error, so a failed build names the cause and not just the
    // item.
    EXPECT_TRUE(logged("ui://P/Broken cannot be built: UI/P/Broken.json:4:26"));
}

TEST_F(UiPackageTest, ProblemsOfTheItemListAreAllReported) {
    writeFile("UI/Q/a.json", "{}");
    // Apart from the first A, each entry has one fault. The pointers count from 0, so the second A
    // is /items/1. The unreadable file of H is reported under its own path instead of a pointer
    // into the item list.
    writePackage("Q", {{{"name", "A"}, {"type", "component"}, {"file", "a.json"}},
                       {{"name", "A"}, {"type", "component"}, {"file", "a.json"}},
                       {{"name", "B"}, {"type", "widget"}},
                       {{"name", "C"}, {"type", "component"}},
                       {{"name", "D"}, {"type", "image"}, {"file", "none.png"}},
                       {{"name", "E"}, {"type", "image"}},
                       {{"name", "F"}, {"type", "sound"}, {"file", "none.wav"}},
                       {{"type", "image"}},
                       {{"name", "G"}, {"type", "image"}, {"size", {4, 4}}, {"shape", {{"radius", "x"}}}},
                       {{"name", "H"}, {"type", "component"}, {"file", "missing.json"}}});
    writeFile("UI/Q/a.json", "{}");
    UiPackage::AddResult r = UiPackage::add("UI/Q");
    ASSERT_NE(r.package, nullptr);
    const char* expected[] = {
        "/items/1/name: a second item named \"A\"",
        "/items/2/type: expected \"component\", \"image\" or \"sound\"",
        "/items/3: a component needs a \"file\"",
        "/items/4/file: no file UI/Q/none.png",
        "/items/5: an image has either a \"file\" or a \"shape\"",
        "/items/6/file: no file UI/Q/none.wav",
        "/items/7: an item needs a \"name\"",
        "/items/8/shape/radius: expected a number",
        "UI/Q/missing.json: cannot read the component file",
    };
    // Every expected text must be found, but further errors would not fail the test.
    for (const char* e : expected)
        EXPECT_TRUE(anyContains(r.errors, e)) << e << "\n" << testing::PrintToString(r.errors);
    // The duplicate does not spoil the first item with that name, which can still be built.
    EXPECT_NE(UiPackage::createObject("Q", "A"), nullptr);
}

TEST_F(UiPackageTest, ReferencesToItemsAreChecked) {
    // Each child but the last has one faulty reference: a missing item, an item of the wrong type,
    // in both directions, text that is no address, and a missing list item. The image child that
    // names User itself counts as a wrong type and not as a component containing itself.
    const json user = {{"children",
                        {{{"type", "image"}, {"name", "i"}, {"src", "ui://R/Nothing"}},
                         {{"type", "image"}, {"name", "j"}, {"src", "ui://R/User"}},
                         {{"type", "component"}, {"name", "c"}, {"src", "ui://R/dot"}},
                         {{"type", "component"}, {"name", "k"}, {"src", "not a url"}},
                         {{"type", "list"}, {"name", "l"}, {"defaultItem", "ui://R/Gone"}},
                         {{"type", "component"}, {"name", "o"}, {"src", "ui://Game/Btn"}}}}};
    writePackage("R",
                 {{{"name", "User"}, {"type", "component"}, {"file", "User.json"}},
                  {{"name", "dot"}, {"type", "image"}, {"size", {2, 2}}, {"shape", json::object()}}},
                 {{"User.json", user}});
    UiPackage::AddResult r = UiPackage::add("UI/R");
    const char* expected[] = {
        "UI/R/User.json: /children/0/src: no item \"ui://R/Nothing\"",
        "UI/R/User.json: /children/1/src: \"ui://R/User\" is not an image",
        "UI/R/User.json: /children/2/src: \"ui://R/dot\" is not a component",
        "UI/R/User.json: /children/3/src: \"not a url\" is not a \"ui://<package>/<item>\" address",
        "UI/R/User.json: /children/4/defaultItem: no item \"ui://R/Gone\"",
    };
    for (const char* e : expected)
        EXPECT_TRUE(anyContains(r.errors, e)) << e << "\n" << testing::PrintToString(r.errors);
    EXPECT_EQ(r.errors.size(), 5u); // the reference into the loaded package "Game" is fine
}

TEST_F(UiPackageTest, ComponentsThatContainThemselvesAreRefused) {
    // A holds B and B holds A, so building either would never end. C holds B but is not part of
    // the loop.
    const json a = {{"children", {{{"type", "component"}, {"name", "b"}, {"src", "ui://S/B"}}}}};
    const json b = {{"children", {{{"type", "component"}, {"name", "a"}, {"src", "ui://S/A"}}}}};
    const json c = {{"children", {{{"type", "component"}, {"name", "b"}, {"src", "ui://S/B"}}}}};
    writePackage("S",
                 {{{"name", "A"}, {"type", "component"}, {"file", "A.json"}},
                  {{"name", "B"}, {"type", "component"}, {"file", "B.json"}},
                  {{"name", "C"}, {"type", "component"}, {"file", "C.json"}}},
                 {{"A.json", a}, {"B.json", b}, {"C.json", c}});
    UiPackage::AddResult r = UiPackage::add("UI/S");
    EXPECT_TRUE(anyContains(r.errors, "UI/S/A.json: contains itself"));
    EXPECT_TRUE(anyContains(r.errors, "UI/S/B.json: contains itself"));
    // Only the members of the loop are reported; a component that merely leads into it is not.
    EXPECT_FALSE(anyContains(r.errors, "UI/S/C.json"));
    EXPECT_EQ(UiPackage::createObject("S", "A"), nullptr);
    // C uses the broken B: it is built without that child.
    auto obj = UiPackage::createObject("S", "C");
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->as<uikit::UiComponent>()->numChildren(), 0u);
}

TEST_F(UiPackageTest, ImagesPassTheItemFilter) {
    writeFile("UI/L/t@cn.png", pngHeader(10, 10));
    writeFile("UI/L/t@en.png", pngHeader(30, 10));
    const json screen = {{"children", {{{"type", "image"}, {"name", "title"}, {"src", "ui://L/t@cn"}}}}};
    addPackage("L",
               {{{"name", "t@cn"}, {"type", "image"}, {"file", "t@cn.png"}},
                {{"name", "t@en"}, {"type", "image"}, {"file", "t@en.png"}},
                {{"name", "Screen"}, {"type", "component"}, {"file", "Screen.json"}}},
               {{"Screen.json", screen}});
    UiPackage::setItemFilter([](const uikit::UiPackageItem& item) -> const uikit::UiPackageItem* {
        if (!item.name.ends_with("@cn"))
            return nullptr;
        return UiPackage::getItemByUrl("ui://L/" + item.name.substr(0, item.name.size() - 3) + "@en");
    });
    auto obj = UiPackage::createObject("L", "Screen");
    auto* title = obj->as<uikit::UiComponent>()->getChildAs<uikit::UiImage>("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->texturePath(), "UI/L/t@en.png");
    // The whole item is exchanged and not just the texture, so the image reports the English item
    // as its own.
    EXPECT_EQ(title->packageItem()->name, "t@en");
}

// The path joins the package folder and the item's file without its extension. The plain pointer
// gem is read only before the package is removed; after that, the items are reached through the
// built object, which keeps them alive.
TEST_F(UiPackageTest, ItemsKnowTheirFilesAndOutliveTheirPackage) {
    const uikit::UiPackageItem* gem = UiPackage::getItemByUrl("ui://Game/gem");
    ASSERT_NE(gem, nullptr);
    EXPECT_EQ(gem->assetPath, "UI/Game/icons/gem");
    EXPECT_EQ(gem->url(), "ui://Game/gem");
    auto obj = UiPackage::createObject("Game", "Win");
    EXPECT_TRUE(UiPackage::remove("Game"));
    // The second call finds nothing to remove and says so with false.
    EXPECT_FALSE(UiPackage::remove("Game"));
    EXPECT_EQ(UiPackage::getByName("Game"), nullptr);
    EXPECT_EQ(obj->packageItem()->name, "Win"); // the object keeps its item
    // The nested button keeps its item too, not only the object at the top of the tree.
    EXPECT_EQ(obj->as<uikit::UiComponent>()->getChildByPath("btnClose")->packageItem()->name, "Btn");
}

} // namespace

// Translations: components built after a source is set take its texts for their text elements,
// the titles of their buttons and their static list items; what has no entry keeps the
// package's text; objects built before keep theirs; malformed XML is reported with its position
// and keeps the source in force.
#include "support/UiFixture.h"

#include "uikit/UiButton.h"
#include "uikit/UiList.h"
#include "uikit/UiTranslation.h"

namespace {

using nlohmann::json;
using uikit::UiTranslation;

class UiTranslationTest : public testsupport::UiFixture {
protected:
    // The button's title element has no id, so its translation key uses the name instead:
    // b1-title. Elements with an id use that, as in m1-n1. "start" sets its own title on the
    // button, while "ok" sets none and shows what the button itself holds.
    void SetUp() override {
        UiFixture::SetUp();
        const json btn = {{"size", {80, 40}},
                          {"extension", "button"},
                          {"children", {{{"type", "text"}, {"name", "title"}, {"text", "OK"}}}}};
        const json main = {{"children",
                            {{{"type", "text"}, {"id", "n1"}, {"name", "title"}, {"text", "坦克"}},
                             {{"type", "text"}, {"name", "plain"}, {"text", "same"}},
                             {{"type", "component"},
                              {"id", "n3"},
                              {"name", "start"},
                              {"src", "ui://U/Btn"},
                              {"title", "开始"}},
                             {{"type", "component"}, {"id", "n4"}, {"name", "ok"}, {"src", "ui://U/Btn"}},
                             {{"type", "list"},
                              {"id", "n5"},
                              {"name", "list"},
                              {"defaultItem", "ui://U/Btn"},
                              {"items", {{{"title", "一"}}, {{"title", "二"}}}}}}}};
        // The item ids b1 and m1 given here are the first half of the translation keys.
        addPackage("U",
                   {{{"id", "b1"}, {"name", "Btn"}, {"type", "component"}, {"file", "Btn.json"}},
                    {{"id", "m1"}, {"name", "Main"}, {"type", "component"}, {"file", "Main.json"}}},
                   {{"Btn.json", btn}, {"Main.json", main}});
    }
    // The returned raw pointer stays usable because built holds the object until the fixture is
    // destroyed. A test can therefore compare components made before and after a change of source.
    uikit::UiComponent* build() {
        built.push_back(uikit::UiPackage::createObject("U", "Main"));
        return built.back()->as<uikit::UiComponent>();
    }
    std::vector<uikit::UiObjectPtr> built;
};

TEST_F(UiTranslationTest, TextsOfComponentsBuiltAfterwardsAreReplaced) {
    uikit::UiComponent* before = build();
    // There are six entries but four keys: m1-n1 appears twice and one entry has no name. The last
    // part of m1-n5-1 is the list item's index, counted from 0, so it means the second item.
    const std::string error = UiTranslation::setSource(R"(<?xml version="1.0" encoding="utf-8"?>
<resources>
  <string name="m1-n1">Tankorb &amp; friends</string>
  <string name="m1-n3">Start</string>
  <string name="b1-title">Okay</string>
  <string name="m1-n5-1">Two</string>
  <string name="m1-n1">Tankorb</string>
  <string>no name: skipped</string>
</resources>)");
    ASSERT_EQ(error, "");
    EXPECT_EQ(UiTranslation::size(), 4u);
    uikit::UiComponent* after = build();
    EXPECT_EQ(after->getChild("title")->text(), "Tankorb"); // the later entry of a name wins
    EXPECT_EQ(after->getChild("plain")->text(), "same");
    // The title translated for this instance wins over b1-title, which applies to the same button.
    EXPECT_EQ(after->getChild("start")->text(), "Start");
    EXPECT_EQ(after->getChild("ok")->text(), "Okay"); // the button's own title element
    auto* list = after->getChildAs<uikit::UiList>("list");
    // Item 0 has no entry, and its own title still wins over the button's translated "Okay".
    EXPECT_EQ(list->getChildAt(0)->text(), "一");
    EXPECT_EQ(list->getChildAt(1)->text(), "Two");
    // Built before: untouched.
    EXPECT_EQ(before->getChild("title")->text(), "坦克");
    EXPECT_EQ(before->getChild("start")->text(), "开始");
}

TEST_F(UiTranslationTest, MalformedXmlIsReportedAndTheSourceStays) {
    ASSERT_EQ(UiTranslation::setSource(R"(<resources><string name="m1-n1">Tankorb</string></resources>)"),
              "");
    const std::string error = UiTranslation::setSource(
        "<resources>\n  <string name=\"m1-n1\">x</strin>\n</resources>", "UIStrings_en");
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
    // column open.
    EXPECT_EQ(error.rfind("UIStrings_en:2:", 0), 0u) << error;
    EXPECT_NE(error.find("mismatch"), std::string::npos) << error;
    // find() returns null for an unknown key, so this must hold before the next line dereferences
    // it.
    ASSERT_NE(UiTranslation::find("m1", "n1"), nullptr);
    EXPECT_EQ(*UiTranslation::find("m1", "n1"), "Tankorb");
    EXPECT_EQ(build()->getChild("title")->text(), "Tankorb");
    UiTranslation::clear();
    EXPECT_EQ(UiTranslation::find("m1", "n1"), nullptr);
    EXPECT_EQ(build()->getChild("title")->text(), "坦克");
}

} // namespace

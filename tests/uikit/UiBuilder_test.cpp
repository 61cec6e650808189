// Building from a package: controllers with their gears, groups, relations to the parent, button
// and progress-bar extensions, tab buttons tied to their parent's controller, child overrides,
// static list items, auto-playing transitions, and a component that asks for itself through a
// loader.
#include "support/UiFixture.h"

#include "uikit/UiButton.h"
#include "uikit/UiController.h"
#include "uikit/UiGroup.h"
#include "uikit/UiList.h"
#include "uikit/UiLoader.h"
#include "uikit/UiProgressBar.h"
#include "uikit/UiTransition.h"

namespace {

using nlohmann::json;

class UiBuilderTest : public testsupport::UiFixture {
protected:
    // Writes four component definitions to a package on disk, registers it and puts a built Win
    // under the root. Load errors are reported one by one without stopping, so a broken definition
    // shows all its messages; a Win that cannot be built is fatal and keeps the test body from
    // running on a null pointer.
    void SetUp() override {
        UiFixture::SetUp();
        // Tab has a controller of its own named "button", and "mark" is displayed only on its
        // "selected" page. That makes the mark a visible witness of the button's selection,
        // separate from any controller of the window that holds the tab.
        const json tab = json::parse(R"({
          "size": [100, 40], "extension": "button", "button": {"mode": "radio"},
          "controllers": [{"name": "button", "pages": ["up", "down", "selected"]}],
          "children": [
            {"type": "text", "name": "title", "size": [100, 40], "text": "tab"},
            {"type": "graph", "name": "mark", "gears": [{"type": "display", "controller": "button", "pages": ["selected"]}]}
          ]})");
        // The value 5 and the width of 200 are defaults that Win overrides for its "exp" child, so
        // a test can tell the override from the definition's own numbers.
        const json bar = json::parse(R"({
          "size": [200, 20], "extension": "progressBar",
          "progressBar": {"max": 10, "value": 5, "titleType": "valueAndMax"},
          "children": [{"type": "image", "name": "bar", "size": [200, 20], "shape": {}},
                       {"type": "text", "name": "title"}]})");
        // "state" starts on index 1, which is "open", while "opt" names no start page. Gear values
        // may be keyed by page name or by index: the key "2" of the xy gear means "locked".
        // Neither the xy gear nor the text gear has a value for "closed", which leaves that page
        // to show the child's own position and text.
        const json win = json::parse(R"({
          "size": [400, 600],
          "controllers": [{"name": "state", "pages": ["closed", "open", "locked"], "selected": 1},
                          {"name": "opt", "pages": ["tanks", "ammo"]}],
          "children": [
            {"type": "graph", "name": "lock", "xy": [10, 10], "size": [20, 20],
             "gears": [{"type": "display", "controller": "state", "pages": ["locked"]},
                       {"type": "xy", "controller": "state", "values": {"2": [50, 60]}}]},
            {"type": "text", "name": "status", "text": "?",
             "gears": [{"type": "text", "controller": "state", "values": {"open": "Open", "locked": "Locked"}}]},
            {"type": "group", "name": "footer", "xy": [0, 500]},
            {"type": "graph", "name": "btnA", "xy": [0, 500], "size": [400, 100], "group": "footer",
             "relations": ["width", "bottom"]},
            {"type": "component", "name": "tabTanks", "src": "ui://B/Tab", "relatedController": "opt",
             "relatedPage": "tanks", "title": "Tanks"},
            {"type": "component", "name": "tabAmmo", "src": "ui://B/Tab", "xy": [100, 0],
             "relatedController": "opt", "relatedPage": 1},
            {"type": "component", "name": "exp", "src": "ui://B/Bar", "size": [300, 20], "value": 2},
            {"type": "component", "name": "off", "src": "ui://B/Tab", "enabled": false, "touchable": false,
             "controllers": {"button": "down"}},
            {"type": "list", "name": "list", "defaultItem": "ui://B/Tab", "lineGap": 2,
             "items": [{"title": "first"}, {"title": "second", "name": "two"}]}
          ],
          "transitions": [
            {"name": "pulse", "autoPlay": true, "autoPlayTimes": -1,
             "items": [{"target": "lock", "type": "alpha", "duration": 1.0, "from": 1, "to": 0, "ease": "linear"}]},
            {"name": "show", "items": [{"type": "scale", "duration": 0.2, "from": [0, 0], "to": [1, 1]}]}
          ]})");
        // Selfish holds a loader whose url is Selfish again, so building it without a guard would
        // never end.
        const json selfish =
            json::parse(R"({"children": [{"type": "loader", "name": "again", "url": "ui://B/Selfish"}]})");
        writePackage("B",
                     {{{"name", "Tab"}, {"type", "component"}, {"file", "Tab.json"}},
                      {{"name", "Bar"}, {"type", "component"}, {"file", "Bar.json"}},
                      {{"name", "Win"}, {"type", "component"}, {"file", "Win.json"}},
                      {{"name", "Selfish"}, {"type", "component"}, {"file", "Selfish.json"}}},
                     {{"Tab.json", tab}, {"Bar.json", bar}, {"Win.json", win}, {"Selfish.json", selfish}});
        uikit::UiPackage::AddResult r = uikit::UiPackage::add("UI/B");
        for (const auto& e : r.errors)
            ADD_FAILURE() << e;
        winObj = uikit::UiPackage::createObject("B", "Win");
        win_ = winObj ? winObj->as<uikit::UiComponent>() : nullptr;
        ASSERT_NE(win_, nullptr);
        root().addChild(winObj);
    }
    // The shared pointer keeps the window alive for the test; win_ is a plain view of the same
    // object and is valid only as long as that.
    uikit::UiObjectPtr winObj;
    uikit::UiComponent* win_ = nullptr;
};

TEST_F(UiBuilderTest, GearsFollowTheControllersFromTheStart) {
    uikit::UiController* state = win_->getController("state");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->selectedIndex(), 1);
    uikit::UiObject* lock = win_->getChild("lock");
    uikit::UiObject* status = win_->getChild("status");
    // The start page "open" is not in the display gear's list, so the lock is hidden before any
    // page change.
    EXPECT_FALSE(lock->shown());
    EXPECT_EQ(status->text(), "Open");
    state->setSelectedPage("locked");
    EXPECT_TRUE(lock->shown());
    EXPECT_EQ(lock->position(), glm::vec2(50, 60));
    EXPECT_EQ(status->text(), "Locked");
    state->setSelectedIndex(0);
    EXPECT_EQ(lock->position(), glm::vec2(10, 10)); // its own place on other pages
    EXPECT_EQ(status->text(), "?");
}

TEST_F(UiBuilderTest, GroupsAndRelations) {
    uikit::UiObject* btnA = win_->getChild("btnA");
    auto* footer = win_->getChild("footer")->as<uikit::UiGroup>();
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(btnA->group(), footer);
    footer->setVisible(false);
    EXPECT_FALSE(btnA->shown());
    footer->setVisible(true);
    win_->setSize(500, 800); // 100 wider, 200 taller
    // The window grew from 400 to 500, and the "width" relation passes the difference on: 400 +
    // 100 = 500. The height stays 100, because "bottom" moves the child instead of stretching it:
    // y is 500 + 200 = 700.
    EXPECT_EQ(btnA->size(), glm::vec2(500, 100));
    EXPECT_EQ(btnA->y(), 700.0f);
}

TEST_F(UiBuilderTest, TabButtonsOverridesAndExtensions) {
    auto* tanks = win_->getChildAs<uikit::UiButton>("tabTanks");
    auto* ammo = win_->getChildAs<uikit::UiButton>("tabAmmo");
    ASSERT_NE(tanks, nullptr);
    ASSERT_NE(ammo, nullptr);
    EXPECT_EQ(tanks->title(), "Tanks");
    // tabAmmo gives no title, so the text written in Tab itself remains.
    EXPECT_EQ(ammo->title(), "tab");
    EXPECT_EQ(tanks->mode(), uikit::UiButtonMode::Radio);
    // "opt" stands on its first page, "tanks", and the button tied to that page is selected
    // without a tap.
    EXPECT_TRUE(tanks->selected());
    EXPECT_TRUE(tanks->getChild("mark")->shown()); // its own gear on its own "button" controller
    EXPECT_FALSE(ammo->getChild("mark")->shown());
    // One tap has to travel through the shared controller: the tapped button selects page 1 of
    // "opt", and the change of page then deselects the other button. Neither button refers to the
    // other.
    tapCentre(*ammo);
    EXPECT_EQ(win_->getController("opt")->selectedIndex(), 1);
    EXPECT_FALSE(tanks->selected());
    EXPECT_TRUE(ammo->getChild("mark")->shown());

    auto* exp = win_->getChildAs<uikit::UiProgressBar>("exp");
    ASSERT_NE(exp, nullptr);
    EXPECT_EQ(exp->max(), 10.0f);
    EXPECT_EQ(exp->value(), 2.0f);
    EXPECT_EQ(exp->getChild("bar")->width(), 60.0f); // 2 of 10 of a bar widened to 300
    EXPECT_EQ(exp->getChild("title")->text(), "2/10");

    auto* off = win_->getChildAs<uikit::UiButton>("off");
    // These three come from the child entry in Win, not from Tab. The "controllers" override picks
    // the page of the child's own controller, which would otherwise start on "up".
    EXPECT_FALSE(off->enabled());
    EXPECT_FALSE(off->touchable());
    EXPECT_EQ(off->getController("button")->selectedPage(), "down");
}

TEST_F(UiBuilderTest, StaticListItems) {
    auto* list = win_->getChildAs<uikit::UiList>("list");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->numItems(), 2);
    EXPECT_EQ(list->getChildAt(0)->text(), "first");
    EXPECT_EQ(list->getChildAt(1)->name(), "two");
    // The second item starts below the first one's height plus the line gap: 40 + 2 = 42.
    EXPECT_EQ(list->getChildAt(1)->y(), 42.0f);
}

TEST_F(UiBuilderTest, TransitionsAreBuiltAndAutoPlay) {
    uikit::UiTransition* pulse = win_->getTransition("pulse");
    ASSERT_NE(pulse, nullptr);
    EXPECT_TRUE(pulse->isPlaying());
    // Thirty frames of 1/60 s make half of the one-second linear fade from 1 to 0, hence 0.5. The
    // tolerance of 0.02 is a little more than one frame's step of about 0.017. The fade runs
    // although the lock is hidden on the page "open".
    uiFrames(30, 1.0f / 60.0f);
    EXPECT_NEAR(win_->getChild("lock")->alpha(), 0.5f, 0.02f);
    uikit::UiTransition* show = win_->getTransition("show");
    ASSERT_NE(show, nullptr);
    EXPECT_FALSE(show->isPlaying());
    bool done = false;
    show->play([&] { done = true; });
    EXPECT_EQ(win_->scale(), glm::vec2(0, 0)); // the component itself is the target
    // Twelve frames come to 0.2 s, exactly the duration, where rounding could leave the tween just
    // short of its end. The thirteenth takes it to about 0.217 s, so completion does not hang on
    // that.
    uiFrames(13, 1.0f / 60.0f);
    EXPECT_TRUE(done);
    EXPECT_EQ(win_->scale(), glm::vec2(1, 1));
}

// The refusal is local: the outer component is still built, and only the loader inside it ends up
// failed, with the reason logged.
TEST_F(UiBuilderTest, AComponentAskingForItselfThroughALoaderIsRefused) {
    auto obj = uikit::UiPackage::createObject("B", "Selfish");
    ASSERT_NE(obj, nullptr);
    auto* again = obj->as<uikit::UiComponent>()->getChildAs<uikit::UiLoader>("again");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->state(), uikit::UiLoader::State::Failed);
    EXPECT_TRUE(logged("ui://B/Selfish contains itself"));
}

} // namespace

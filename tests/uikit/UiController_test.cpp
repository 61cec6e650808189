// Controllers: pages by index and name, the change listeners (only on a real change), and the
// children following the selected page through their gears.
#include "support/UiFixture.h"

#include "uikit/UiController.h"
#include "uikit/UiGear.h"
#include "uikit/UiTextField.h"

namespace {

using uikit::UiController;
using uikit::UiGear;
using uikit::UiGearKind;

// The child starts at (1, 2) with the text "plain", the same values the gear test sets as
// defaults, so a page without a value of its own should look like the untouched child.
class UiControllerTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        owner = std::make_shared<uikit::UiComponent>();
        ctl = owner->addController(
            std::make_unique<UiController>("state", std::vector<std::string>{"off", "on", "locked"}));
        child = std::make_shared<uikit::UiTextField>();
        child->setPosition(1, 2);
        child->setText("plain");
        owner->addChild(child);
    }
    std::shared_ptr<uikit::UiComponent> owner;
    // Owned by the owner component, so it dangles once the owner is gone.
    UiController* ctl = nullptr;
    std::shared_ptr<uikit::UiTextField> child;
};

TEST_F(UiControllerTest, PagesByIndexAndName) {
    EXPECT_EQ(ctl->selectedIndex(), 0);
    EXPECT_EQ(ctl->selectedPage(), "off");
    EXPECT_TRUE(ctl->setSelectedPage("locked"));
    EXPECT_EQ(ctl->selectedIndex(), 2);
    EXPECT_EQ(ctl->previousIndex(), 0);
    // An unknown name is reported through the return value, and the selection stays on page 2. A
    // bad index has no return value to tell of it and leaves a log entry.
    EXPECT_FALSE(ctl->setSelectedPage("nope"));
    ctl->setSelectedIndex(3); // out of range: ignored and logged
    ctl->setSelectedIndex(-1);
    EXPECT_EQ(ctl->selectedIndex(), 2);
    EXPECT_TRUE(logged("UI controller \"state\" has no page 3"));
    // Without pages there is nothing to select: the index is -1 and the page name is empty, where
    // a controller with pages starts at 0.
    UiController empty("none", {});
    EXPECT_EQ(empty.selectedIndex(), -1);
    EXPECT_EQ(empty.selectedPage(), "");
}

TEST_F(UiControllerTest, ListenersHearRealChangesOnly) {
    std::vector<int> heard;
    ctl->onChanged([&](UiController& c) { heard.push_back(c.selectedIndex()); });
    ctl->setSelectedIndex(1);
    ctl->setSelectedIndex(1);
    // The silent change does move the controller to page 2, so the next call is a real change from
    // 2 to 0 and is heard. The repeated 1 is not, which leaves 1 and 0.
    ctl->setSelectedIndex(2, false); // silent
    ctl->setSelectedIndex(0);
    EXPECT_EQ(heard, (std::vector<int>{1, 0}));
}

// Four gears of different kinds hang on one controller, each with values for some pages only. The
// display gear has no default: a page that is not on its list hides the child.
TEST_F(UiControllerTest, GearsFollowTheSelectedPage) {
    auto display = std::make_unique<UiGear>(UiGearKind::Display, ctl);
    display->addVisiblePage(1);
    display->addVisiblePage(2);
    child->addGear(std::move(display));
    auto xy = std::make_unique<UiGear>(UiGearKind::XY, ctl);
    xy->setDefault({glm::vec2(1, 2), 0.0f, {}});
    xy->setValue(2, {glm::vec2(50, 60), 0.0f, {}});
    child->addGear(std::move(xy));
    auto text = std::make_unique<UiGear>(UiGearKind::Text, ctl);
    text->setDefault({glm::vec2(0), 0.0f, "plain"});
    text->setValue(1, {glm::vec2(0), 0.0f, "ON"});
    child->addGear(std::move(text));
    auto alpha = std::make_unique<UiGear>(UiGearKind::Alpha, ctl);
    alpha->setDefault({glm::vec2(0), 1.0f, {}});
    alpha->setValue(2, {glm::vec2(0), 0.5f, {}});
    child->addGear(std::move(alpha));
    // The controller already stands on page 0 when the gears are attached. This applies that page
    // to them, as the first row below selects the page it is already on.
    owner->applyController(*ctl);

    // Page 1 has only a text of its own, page 2 only a position and an alpha; the other columns
    // fall back to the defaults. The last row returns to page 0 to show that nothing of page 2
    // sticks.
    const struct {
        int page;
        bool shown;
        glm::vec2 xy;
        const char* text;
        float alpha;
    } cases[] = {{0, false, {1, 2}, "plain", 1.0f},
                 {1, true, {1, 2}, "ON", 1.0f},
                 {2, true, {50, 60}, "plain", 0.5f},
                 {0, false, {1, 2}, "plain", 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        ctl->setSelectedIndex(c.page);
        EXPECT_EQ(child->shown(), c.shown);
        EXPECT_EQ(child->position(), c.xy);
        EXPECT_EQ(child->text(), c.text);
        EXPECT_EQ(child->alpha(), c.alpha);
    }
}

TEST_F(UiControllerTest, AListenerMayDisposeTheOwner) {
    ctl->onChanged([&](UiController&) { owner.reset(); });
    int second = 0;
    ctl->onChanged([&](UiController&) { ++second; });
    // A weak pointer watches the owner without keeping it alive, which a second shared pointer
    // would do.
    std::weak_ptr<uikit::UiComponent> weak = owner;
    UiController* c = ctl;
    c->setSelectedIndex(1); // the first listener drops the last owner; the call must survive it
    // Whatever keeps the owner alive during the call must let go by its end. The controller goes
    // with it, so neither c nor ctl may be used from here on. The second listener is still called,
    // although the first one dropped the owner.
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(second, 1);
}

} // namespace

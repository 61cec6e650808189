// Buttons under the pointer: the state page of the "button" controller, check and radio modes,
// a tab button tied to a page of its parent's controller, the pressed scale, the disabled state,
// the sound of a click and the change listeners.
#include "support/UiFixture.h"

#include "uikit/UiButton.h"
#include "uikit/UiController.h"
#include "uikit/UiTextField.h"

namespace {

using uikit::UiButton;
using uikit::UiButtonMode;

// Builds a button in code, without a package. The page names decide which states it can show, so
// tests pass shorter lists to see what happens when a page is absent. The text child must be named
// "title" for the button to use it as its title field.
std::shared_ptr<UiButton> makeButton(std::vector<std::string> pages = {"up", "down", "over", "selected"}) {
    auto b = std::make_shared<UiButton>();
    b->setSize(100, 50);
    b->addController(std::make_unique<uikit::UiController>("button", std::move(pages)));
    auto title = std::make_shared<uikit::UiTextField>();
    title->setName("title");
    b->addChild(title);
    return b;
}

class UiButtonTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        button = makeButton();
        button->setPosition(100, 100);
        root().addChild(button);
        // The middle of the 100 by 50 button, taken after it has its position and its parent,
        // since both enter into the screen point.
        centre = screenOf(*button, {50, 25});
    }
    std::shared_ptr<UiButton> button;
    glm::vec2 centre{0.0f};
};

TEST_F(UiButtonTest, StatePagesFollowThePointer) {
    EXPECT_EQ(button->statePage(), "up");
    root().pointerMove(centre);
    EXPECT_EQ(button->statePage(), "over");
    root().pointerDown(centre);
    EXPECT_EQ(button->statePage(), "down");
    EXPECT_TRUE(button->isDown());
    // The release happens over the button, so it goes back to "over" and not to "up"; only moving
    // away gives "up".
    root().pointerUp(centre);
    EXPECT_EQ(button->statePage(), "over");
    root().pointerMove({1, 1});
    EXPECT_EQ(button->statePage(), "up");
}

// One button goes through all three modes, so each round first clears the selection left by the
// one before. That happens before the listener is added, which keeps the reset out of the count.
TEST_F(UiButtonTest, ModesOfSelection) {
    const struct {
        UiButtonMode mode;
        bool afterOne;
        bool afterTwo;
        const char* pageAfterOne;
    } cases[] = {{UiButtonMode::Common, false, false, "up"},
                 {UiButtonMode::Check, true, false, "selected"},
                 {UiButtonMode::Radio, true, true, "selected"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mode));
        button->setSelected(false);
        button->setMode(c.mode);
        int changes = 0;
        uikit::ListenerId id = button->onChanged([&] { ++changes; });
        root().pointerMove({1, 1});
        tap(centre);
        // Without moving the pointer off, an unselected button would stand on "over" and the
        // Common row could not expect "up".
        root().pointerMove({1, 1});
        EXPECT_EQ(button->selected(), c.afterOne);
        EXPECT_EQ(button->statePage(), c.pageAfterOne);
        tap(centre);
        EXPECT_EQ(button->selected(), c.afterTwo);
        // Two taps switch a Check button on and off, which is 2 changes. A Radio button changes on
        // the first tap only, as a second one cannot deselect it. A Common button is never
        // selected.
        EXPECT_EQ(changes, c.mode == UiButtonMode::Common ? 0 : c.mode == UiButtonMode::Check ? 2 : 1);
        // The listener holds a reference to this round's counter, so it must go before the counter
        // does.
        button->removeChangedListener(id);
    }
}

// With no "selected" page to show, a selected button falls back to "down", so a two-page button
// still looks different when it is on.
TEST_F(UiButtonTest, SelectedWithoutASelectedPageShowsDown) {
    auto b = makeButton({"up", "down"});
    b->setMode(UiButtonMode::Check);
    b->setSelected(true);
    EXPECT_EQ(b->statePage(), "down");
}

TEST_F(UiButtonTest, TabButtonsSelectTheirPage) {
    auto bar = std::make_shared<uikit::UiComponent>();
    bar->setSize(300, 50);
    root().addChild(bar);
    auto* tabs = bar->addController(
        std::make_unique<uikit::UiController>("opt", std::vector<std::string>{"tank", "ammo"}));
    std::vector<std::shared_ptr<UiButton>> buttons;
    for (int i = 0; i < 2; ++i) {
        auto b = makeButton();
        b->setMode(UiButtonMode::Radio);
        b->setPosition(float(i) * 150, 0);
        bar->addChild(b);
        // Tying a button to a page also brings its selection into line: the controller is on page
        // 0, so button 0 becomes selected and button 1 does not.
        b->setRelatedController(tabs, i);
        buttons.push_back(b);
    }
    EXPECT_TRUE(buttons[0]->selected());
    EXPECT_FALSE(buttons[1]->selected());
    tapCentre(*buttons[1]);
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_FALSE(buttons[0]->selected());
    EXPECT_TRUE(buttons[1]->selected());
    tabs->setSelectedIndex(0); // from code: the buttons follow
    EXPECT_TRUE(buttons[0]->selected());
    EXPECT_FALSE(buttons[1]->selected());
    buttons[1]->setSelected(true); // selecting a tab button selects its page
    EXPECT_EQ(tabs->selectedIndex(), 1);
    // The vector still shares ownership of both buttons, so they can be examined after their
    // parent is disposed of.
    bar->dispose();
    EXPECT_EQ(buttons[0]->relatedController(), nullptr); // the controller went with its owner
    // Nothing is expected of the result: the click only has to get through without a controller to
    // change.
    buttons[0]->performClick();
}

TEST_F(UiButtonTest, PressedScaleComesBack) {
    button->setScale(2, 2);
    button->setDownEffect(0.9f);
    root().pointerDown(centre);
    // The effect multiplies the scale the button already had: 2 * 0.9 = 1.8. Releasing must bring
    // back that 2, not a plain 1.
    EXPECT_NEAR(button->scaleX(), 1.8f, 1e-6f);
    root().pointerMove(centre + glm::vec2(300, 300)); // dragged off: still pressed
    root().pointerUp(centre + glm::vec2(300, 300));
    EXPECT_EQ(button->scale(), glm::vec2(2, 2));
}

// The second tap at the same place shows that the first was dropped because of the disabled state
// and not because it missed.
TEST_F(UiButtonTest, DisabledButtonsShowTheirPageAndTakeNoClicks) {
    auto b = makeButton({"up", "down", "disabled"});
    root().addChild(b);
    int clicks = 0;
    b->onClick([&] { ++clicks; });
    b->setEnabled(false);
    EXPECT_EQ(b->statePage(), "disabled");
    EXPECT_TRUE(b->grayed());
    tapCentre(*b);
    EXPECT_EQ(clicks, 0);
    b->setEnabled(true);
    EXPECT_EQ(b->statePage(), "up");
    tapCentre(*b);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiButtonTest, TitleAndSoundOfAClick) {
    std::vector<std::string> played;
    UiButton::setSoundPlayer([&](const std::string& url) { played.push_back(url); });
    button->setTitle("Start");
    // The title is readable both as the button's own text and on the "title" child, and the two
    // must agree.
    EXPECT_EQ(button->text(), "Start");
    EXPECT_EQ(button->titleField()->text(), "Start");
    tap(centre);
    EXPECT_TRUE(played.empty()); // no sound set
    button->setSound("ui://T/click");
    tap(centre);
    EXPECT_EQ(played, std::vector<std::string>{"ui://T/click"});
}

} // namespace

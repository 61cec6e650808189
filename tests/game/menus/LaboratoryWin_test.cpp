// The laboratory window: where the carousel starts, what each card shows (state, name,
// description, arrows) as it scrolls, choosing the lab in use, starting an activation, `inst`
// and the tutorial's hooks, and the task screen opened instead while an activation is under way.
#include "game/menus/LaboratoryWin.h"

#include "engine/runtime/Engine.h"
#include "engine/util/Random.h"
#include "game/config/DataConfig.h"
#include "game/core/GameCtrl.h"
#include "game/events/GameEvents.h"
#include "game/menus/LabTaskUI.h"
#include "game/player/PlayerLab.h"
#include "game/player/PlayerLabTask.h"
#include "game/tutorial/PlayerGuide.h"
#include "game/ui/BaseWindow.h"
#include "support/EventRecorder.h"
#include "support/RewardUiFixture.h"
#include "uikit/UiController.h"
#include "uikit/UiGraph.h"
#include "uikit/UiList.h"
#include "uikit/UiObject.h"
#include "uikit/UiRoot.h"
#include "uikit/UiScrollPane.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

// Opens the laboratory window on prepared PlayerLab state, moves its carousel and checks that the
// card in view decides everything around it. Locks, the lab in use and the random seed are set
// before the window is built, because the starting card and the models follow from them. Cards
// count from 0 and labs from 1, so lab 2 is card 1, while lab id 0 means the last card, which has
// no lab. Scrolling by code, arrow or drag must all end in the same update of currentId, state
// page, texts and arrows. The last tests follow the handover to LabTaskUI, which replaces this
// window while an activation is under way.
class LaboratoryWinTest : public testsupport::RewardUiFixture {
protected:
    void SetUp() override {
        RewardUiFixture::SetUp();
    }
    void TearDown() override {
        // Activating, or opening the window during an activation, leaves a task screen behind,
        // which has to go before the base teardown.
        LabTaskUI::CloseOpen();
        RewardUiFixture::TearDown();
    }
    // Expects no activation under way; otherwise the task screen opens instead and `win` is not a
    // window to work with.
    LaboratoryWin* open() {
        win = new LaboratoryWin();
        play(0.5f);
        return win;
    }
    [[nodiscard]] int statePage() const { return win->state->selectedIndex(); }
    // Clears the lock and nothing else: no bottles are paid and the lab in use is not set. Call it
    // before open() so that the window is built with the robot unlocked.
    static void unlockRobot() { PlayerLab::inst().GetInfo(PlayerLab::ID_ROBOT)->isLocked = false; }

    // Valid only while the window is open; closing lets the window go, and a second open()
    // overwrites the pointer.
    LaboratoryWin* win = nullptr;
};

TEST_F(LaboratoryWinTest, OpeningSetsInstAndAsksTheTutorialForItsStepAndDisposingClearsIt) {
    testsupport::EventRecorder looks({GameEvents::GUIDE_NEXT});
    open();
    EXPECT_EQ(LaboratoryWin::inst, win);
    // Its tutorial step (15) is not done: the tutorial is asked to look again.
    EXPECT_EQ(looks.take(), std::vector<std::string>{"GUIDE_NEXT"});
    // Opening only asks for the step and does not complete it. Tapping the activate button does
    // that, as the GUIDE_DONE event in the activation test shows.
    EXPECT_FALSE(PlayerGuide::inst().isGuideDone(PlayerGuide::GUIDE_MAIN_LAB_ACTIVATE));
    ASSERT_NE(win->list, nullptr);
    EXPECT_EQ(win->list->numItems(), LaboratoryWin::ITEM_COUNT);
    tapOn(*win->GetChild("btnClose"));
    play(0.5f);
    EXPECT_EQ(LaboratoryWin::inst, nullptr);
    EXPECT_EQ(BaseWindow::OpenCount(), 0u);
}

TEST_F(LaboratoryWinTest, TheCardsShowTheHoleTheRobotAsleepAndTheLabsToCome) {
    open();
    play(0.5f); // the models load through the controller
    // Takes the card's position, not the lab id. Both helpers read `win` at each call, so they
    // also serve the second window opened further down.
    auto graphOf = [&](int index) {
        return BaseComponent::GetChild(win->list->getChildAt(size_t(index)), "show")->as<uikit::UiGraph>();
    };
    auto iconOf = [&](int index) {
        return BaseComponent::GetChild(win->list->getChildAt(size_t(index)), "icon");
    };
    ASSERT_NE(graphOf(0)->heldObject(), nullptr);
    EXPECT_EQ(graphOf(0)->heldObject()->name(), "Effect_Skill_Hole");
    ASSERT_NE(graphOf(1)->heldObject(), nullptr);
    EXPECT_EQ(graphOf(1)->heldObject()->name(), "RobotChild_idle");
    EXPECT_FALSE(iconOf(0)->visible());
    EXPECT_FALSE(iconOf(1)->visible());
    // The last card has no model to show: its icon takes the place of the graph, the reverse of
    // the first two cards.
    EXPECT_TRUE(iconOf(2)->visible());
    EXPECT_FALSE(graphOf(2)->visible());
    // Closed without the animation, so that the next window is the only one open and builds its
    // cards from the changed lock.
    win->CloseImmediate();

    unlockRobot();
    open();
    play(0.5f);
    ASSERT_NE(graphOf(1)->heldObject(), nullptr);
    EXPECT_EQ(graphOf(1)->heldObject()->name(), "Robot_home") << "an unlocked robot is at home";
}

struct LaboratoryWinStartCase {
    const char* name;
    bool holeLocked;
    bool robotLocked;
    std::set<int> starts; // every lab the carousel may start on
};

class LaboratoryWinStartTest : public LaboratoryWinTest,
                               public testing::WithParamInterface<LaboratoryWinStartCase> {};

TEST_P(LaboratoryWinStartTest, TheCarouselStartsOnALockedLabElseTheLastUnlockedOne) {
    const LaboratoryWinStartCase& c = GetParam();
    PlayerLab& lab = PlayerLab::inst();
    // Lab 1 is the one with the hole; with the robot lab it makes up all the labs that have a
    // card.
    lab.GetInfo(1)->isLocked = c.holeLocked;
    lab.GetInfo(PlayerLab::ID_ROBOT)->isLocked = c.robotLocked;
    std::set<int> seen;
    // With both labs locked the start is drawn at random, so many seeds are tried and the set must
    // hold both labs and nothing else. The seeds are fixed, so each run gives the same result.
    for (uint64_t seed = 1; seed <= 24; ++seed) {
        engine::Engine::get().random().seed(seed);
        seen.insert(LaboratoryWin::StartLabId());
    }
    EXPECT_EQ(seen, c.starts) << "lab 3 has no card: it is never the start";
    engine::Engine::get().random().seed(7);
    const int expected = LaboratoryWin::StartLabId();
    // The same seed again, right before opening, so that the window's own draw repeats the one
    // just made. Without it the window could start on the other lab when both are locked.
    engine::Engine::get().random().seed(7);
    open();
    EXPECT_EQ(win->currentId, expected);
    EXPECT_EQ(win->LabIdInView(), expected);
    EXPECT_EQ(win->list->getFirstChildInView(), expected - 1) << "the card of the lab is first in view";
}

// The flags are the hole's lock, then the robot's. One locked lab is the only candidate, two give
// either, and with none locked the later of the two unlocked labs, 2, is taken.
INSTANTIATE_TEST_SUITE_P(Labs, LaboratoryWinStartTest,
                         testing::Values(LaboratoryWinStartCase{"RobotLocked", false, true, {2}},
                                         LaboratoryWinStartCase{"NothingLocked", false, false, {2}},
                                         LaboratoryWinStartCase{"BothLocked", true, true, {1, 2}},
                                         LaboratoryWinStartCase{"OnlyTheHoleLocked", true, false, {1}}),
                         [](const testing::TestParamInfo<LaboratoryWinStartCase>& info) {
                             return std::string(info.param.name);
                         });

struct LaboratoryWinCardCase {
    const char* name;
    int labId; // 0: the last card
    bool robotLocked;
    // Applied only when the robot is unlocked. The rows with a locked robot set nothing and rely
    // on lab 1 being in use from the start, which HoleInUse confirms.
    int usingId;
    int state;
    bool left, right;
};

class LaboratoryWinCardTest : public LaboratoryWinTest,
                              public testing::WithParamInterface<LaboratoryWinCardCase> {};

TEST_P(LaboratoryWinCardTest, TheCardInViewDecidesStateTextsAndArrows) {
    const LaboratoryWinCardCase& c = GetParam();
    PlayerLab::inst().GetInfo(PlayerLab::ID_ROBOT)->isLocked = c.robotLocked;
    if (!c.robotLocked)
        PlayerLab::inst().SetUsingId(c.usingId);
    open();
    // The checks follow with no frame in between, so the jump must update the whole window at
    // once.
    win->ScrollToLab(c.labId);
    EXPECT_EQ(win->currentId, c.labId);
    EXPECT_EQ(statePage(), c.state);
    EXPECT_EQ(win->btnLeft->visible(), c.left);
    EXPECT_EQ(win->btnRight->visible(), c.right);
    // Id 0 has no config row to take texts from, so both fields must be emptied and not keep those
    // of the card before.
    if (c.labId == 0) {
        EXPECT_EQ(win->name->text(), "");
        EXPECT_EQ(win->tip->text(), "");
    } else {
        const DOLab* row = DataConfig::GetLab(c.labId);
        EXPECT_EQ(win->name->text(), row->name());
        EXPECT_EQ(win->tip->text(), row->desc());
    }
    // At most one of the two buttons is shown: neither for the lab in use, nor on the last card.
    EXPECT_EQ(win->btnActivate->shown(), c.state == LaboratoryWin::STATE_LOCKED);
    EXPECT_EQ(win->btnUse->shown(), c.state == LaboratoryWin::STATE_USE);
}

// The arrows depend on position alone: no left one on the first card, no right one on the last,
// both on the robot's card between them.
INSTANTIATE_TEST_SUITE_P(
    Cards, LaboratoryWinCardTest,
    testing::Values(LaboratoryWinCardCase{"HoleInUse", 1, true, 1, LaboratoryWin::STATE_IN_USE, false, true},
                    LaboratoryWinCardCase{"HoleNotInUse", 1, false, 2, LaboratoryWin::STATE_USE, false, true},
                    LaboratoryWinCardCase{"RobotLocked", 2, true, 1, LaboratoryWin::STATE_LOCKED, true, true},
                    LaboratoryWinCardCase{"RobotInUse", 2, false, 2, LaboratoryWin::STATE_IN_USE, true, true},
                    LaboratoryWinCardCase{"RobotNotInUse", 2, false, 1, LaboratoryWin::STATE_USE, true, true},
                    LaboratoryWinCardCase{"LabsToCome", 0, true, 1, LaboratoryWin::STATE_MORE, true, false}),
    [](const testing::TestParamInfo<LaboratoryWinCardCase>& info) { return std::string(info.param.name); });

TEST_F(LaboratoryWinTest, ScrollingAndTheArrowsMoveTheCardInView) {
    open(); // on the robot lab
    ASSERT_EQ(win->currentId, PlayerLab::ID_ROBOT);
    uikit::UiScrollPane* pane = win->list->scrollPane();
    ASSERT_NE(pane, nullptr);
    // Moves the pane itself, past the window's own scrolling methods. The window has to notice the
    // new position, and at once, as no frame runs before the checks.
    pane->setPosX(pane->maxPos().x); // a drag to the end
    EXPECT_EQ(win->currentId, 0);
    EXPECT_EQ(statePage(), LaboratoryWin::STATE_MORE);
    EXPECT_FALSE(win->btnRight->visible());

    tapOn(*win->btnLeft);
    // Unlike the direct move above, an arrow scrolls over time, so the card in view is checked
    // only once the scroll has had time to end.
    play(0.5f); // the animated scroll
    EXPECT_EQ(win->currentId, PlayerLab::ID_ROBOT);
    EXPECT_EQ(statePage(), LaboratoryWin::STATE_LOCKED);
    tapOn(*win->btnLeft);
    play(0.5f);
    EXPECT_EQ(win->currentId, 1);
    EXPECT_FALSE(win->btnLeft->visible());
    tapOn(*win->btnRight);
    play(0.5f);
    EXPECT_EQ(win->currentId, PlayerLab::ID_ROBOT);
}

TEST_F(LaboratoryWinTest, ADragSnapsTheCarouselToTheNextCard) {
    open(); // on the robot lab
    uikit::UiObject* card = win->list->getChildAt(1);
    const glm::vec2 start = screenOf(*card, card->size() * 0.5f);
    // A point 300 units left of the card's middle, more than half of the 480 wide carousel, so
    // that the next card is the nearer one on release.
    const glm::vec2 left = screenOf(*card, {card->size().x * 0.5f - 300.0f, card->size().y * 0.5f});
    root().pointerDown(start);
    // The finger moves in ten equal steps, as a real drag does: step 5 is halfway, and step 10
    // lands exactly on the release point.
    for (int i = 1; i <= 10; ++i)
        root().pointerMove(start + (left - start) * (float(i) / 10.0f));
    root().pointerUp(left);
    play(0.5f);
    EXPECT_EQ(win->currentId, 0) << "the last card";
    EXPECT_EQ(statePage(), LaboratoryWin::STATE_MORE);
    // The pane comes to rest exactly at its end, not where the finger let go.
    EXPECT_FLOAT_EQ(win->list->scrollPane()->posX(), win->list->scrollPane()->maxPos().x);
}

TEST_F(LaboratoryWinTest, UseChoosesTheLabInUse) {
    unlockRobot();
    // With the robot in use, lab 1 is unlocked but idle, the one state that offers the use button.
    PlayerLab::inst().SetUsingId(PlayerLab::ID_ROBOT);
    open();
    win->ScrollToLab(1);
    ASSERT_EQ(statePage(), LaboratoryWin::STATE_USE);
    // Created after the setup, so that the choice of the robot above is not recorded along with
    // the tap.
    testsupport::EventRecorder events({GameEvents::LAB_USING_UPDATED});
    tapOn(*win->btnUse);
    EXPECT_EQ(PlayerLab::inst().usingId(), 1);
    EXPECT_EQ(statePage(), LaboratoryWin::STATE_IN_USE);
    EXPECT_EQ(events.take(), std::vector<std::string>{"LAB_USING_UPDATED"});
    EXPECT_EQ(BaseWindow::OpenCount(), 1u) << "the window stays";
}

TEST_F(LaboratoryWinTest, ActivateStartsTheActivationClosesTheWindowAndOpensTheTaskScreen) {
    GameCtrl::isTestEnabled = false;
    open();
    ASSERT_EQ(statePage(), LaboratoryWin::STATE_LOCKED);
    testsupport::EventRecorder events({GameEvents::GUIDE_DONE, GameEvents::LAB_USING_UPDATED});
    tapOn(*win->btnActivate);
    // The order counts as well: the tutorial step is finished before the lab event goes out.
    EXPECT_EQ(events.take(), (std::vector<std::string>{"GUIDE_DONE", "LAB_USING_UPDATED"}));
    EXPECT_EQ(PlayerLab::inst().doingId(), PlayerLab::ID_ROBOT);
    ASSERT_NE(PlayerLabTask::doing(), nullptr) << "a fresh task book";
    // inst is cleared during the tap, but the window is counted only after the half second its
    // closing may take.
    EXPECT_EQ(LaboratoryWin::inst, nullptr) << "closing";
    ASSERT_NE(LabTaskUI::inst, nullptr);
    play(0.5f);
    EXPECT_EQ(BaseWindow::OpenCount(), 0u) << "the window and the task screen never stand together";
    EXPECT_NE(LabTaskUI::inst, nullptr);
}

TEST_F(LaboratoryWinTest, WhileAnActivationIsUnderWayTheTaskScreenOpensInstead) {
    PlayerLab::inst().SetDoingId(PlayerLab::ID_ROBOT);
    // Left undone, this step would make the task screen send GUIDE_NEXT itself, and the check for
    // silence below could not tell which of the two had asked.
    PlayerGuide::inst().SetGuideDone(PlayerGuide::GUIDE_MAIN_LAB_TASK); // the task screen's own step
    testsupport::EventRecorder looks({GameEvents::GUIDE_NEXT});
    // Constructed directly instead of through open(), so that the state is checked before any
    // frame runs. `win` is not used afterwards.
    win = new LaboratoryWin();
    EXPECT_EQ(LaboratoryWin::inst, nullptr);
    // The window's own step counts as done although the window never showed, since the activation
    // it leads to has already begun.
    EXPECT_TRUE(PlayerGuide::inst().isGuideDone(PlayerGuide::GUIDE_MAIN_LAB_ACTIVATE));
    EXPECT_TRUE(looks.take().empty()) << "no window, no step of it";
    EXPECT_NE(LabTaskUI::inst, nullptr);
    play(0.2f);
    EXPECT_EQ(BaseWindow::OpenCount(), 0u);
    EXPECT_EQ(layerCount("Window"), 0);
}

} // namespace
} // namespace Tankorb

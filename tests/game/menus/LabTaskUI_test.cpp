// The lab task screen: what opening it does (inst, the tutorial's step, the help flag, the test
// build's bottles), the activate button against the bottles, the activation with enough bottles
// (paid, unlocked, the overlay, then the congratulation and the close) and the refusal without,
// the robot video while the robot lab is locked, and rewards taken from the list.
#include "game/menus/LabTaskUI.h"

#include "game/config/DataConfig.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/menus/LabActivateUI.h"
#include "game/menus/LabCongratulationWin.h"
#include "game/menus/LabTaskGetAwardAnim.h"
#include "game/menus/LabTaskList.h"
#include "game/player/PlayerLab.h"
#include "game/player/PlayerLabTask.h"
#include "game/ui/BaseWindow.h"
#include "support/EventRecorder.h"
#include "support/RewardUiFixture.h"
#include "uikit/UiController.h"
#include "uikit/UiGraph.h"
#include "uikit/UiList.h"
#include "uikit/UiObject.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

// Opens a task screen on the shared PlayerLab state and checks both what it shows and what it
// writes back. A test goes through open(), which sets the lab under activation and the bottles
// before it constructs the screen, because the screen reads both as it opens. play() then lets
// time pass for loading, the overlay and closing. Results are read from the screen's fields,
// PlayerLab, the task book, layer and window counts, and recorded sounds and events. Once a screen
// has closed, only LabTaskUI::inst and the counts may be asked about it. A parameterised suite at
// the end repeats the opening on several screen sizes.
class LabTaskUITest : public testsupport::RewardUiFixture {
protected:
    void SetUp() override {
        RewardUiFixture::SetUp();
        // A static switch, so it must be off before a screen opens: with it on, opening adds
        // bottles and the exact counts below would not hold. The one test that needs it turns it
        // on itself.
        GameCtrl::isTestEnabled = false;
    }
    void TearDown() override {
        // Comes before the base teardown, since several tests leave their screen open. It also
        // runs after tests whose screen has already closed, when inst is null.
        LabTaskUI::CloseOpen();
        RewardUiFixture::TearDown();
    }
    // Starts activating `labId` with `bottles` bottles and opens the screen.
    LabTaskUI* open(int labId = PlayerLab::ID_ROBOT, int bottles = 0) {
        PlayerLab& lab = PlayerLab::inst();
        // The lab must be set before the constructor runs: doLab, the button's price and the task
        // list all depend on it. The reward test also relies on a task book existing from here on.
        lab.SetDoingId(labId);
        lab.set_energyBottles(bottles);
        screen = new LabTaskUI();
        play(0.3f);
        return screen;
    }
    // Taken from the config row, so need() - 1 and need() + 2 stay just below and above the price
    // when the data changes. The row is not checked for null, so labId must be in the table.
    [[nodiscard]] static int need(int labId = PlayerLab::ID_ROBOT) {
        return DataConfig::GetLab(labId)->unlock_need;
    }
    // Gives an empty string both when the child is no graph and when the graph holds nothing, so a
    // comparison with a model name fails instead of crashing. The path itself must lead to a
    // child.
    [[nodiscard]] std::string heldIn(const char* path) const {
        auto* graph = screen->GetChild(path)->as<uikit::UiGraph>();
        return graph && graph->heldObject() ? graph->heldObject()->name() : std::string();
    }

    // Set by open() or directly by a test. The screen can close and go by itself, so this pointer
    // must not be used after that.
    LabTaskUI* screen = nullptr;
};

TEST_F(LabTaskUITest, OpeningSetsInstAsksForTheTutorialStepAndMarksTheHelpShown) {
    PlayerLab& lab = PlayerLab::inst();
    // The flag has to start false, or finding it true after open() would prove nothing.
    ASSERT_FALSE(lab.GetAutoShowHelp(PlayerLab::ID_ROBOT));
    testsupport::EventRecorder looks({GameEvents::GUIDE_NEXT});
    open(PlayerLab::ID_ROBOT, 7);
    EXPECT_EQ(LabTaskUI::inst, screen);
    // Its tutorial step (16) is not done: the tutorial is asked to look again.
    EXPECT_EQ(looks.take(), std::vector<std::string>{"GUIDE_NEXT"});
    EXPECT_TRUE(lab.GetAutoShowHelp(PlayerLab::ID_ROBOT));
    EXPECT_FALSE(screen->GetChild("btnHelp")->visible());
    EXPECT_EQ(screen->doLab, DataConfig::GetLab(PlayerLab::ID_ROBOT));
    EXPECT_EQ(screen->energyCount->text(), "7");
    EXPECT_EQ(screen->btnActivate->text(), std::to_string(need()));
    EXPECT_EQ(heldIn("head/show"), "RobotChild_idle");
    ASSERT_NE(screen->taskList, nullptr);
    EXPECT_EQ(screen->taskList->infos.size(), PlayerLabTask::keys.size());
    EXPECT_EQ(lab.energyBottles(), 7) << "no test bottles outside test builds";

    tapOn(*screen->GetChild("btnBack"));
    // inst is already null when the tap returns, while the sprite's layer is counted only after
    // more frames have run.
    EXPECT_EQ(LabTaskUI::inst, nullptr);
    play(0.1f);
    EXPECT_EQ(layerCount("Sprite"), 0) << "the screen is gone";
    EXPECT_EQ(lab.doingId(), PlayerLab::ID_ROBOT) << "leaving keeps the activation under way";
}

TEST_F(LabTaskUITest, ATestBuildAddsTenBottlesEveryTimeTheScreenOpens) {
    GameCtrl::isTestEnabled = true;
    open(PlayerLab::ID_ROBOT, 3);
    EXPECT_EQ(PlayerLab::inst().energyBottles(), 3 + LabTaskUI::TEST_BOTTLES);
    EXPECT_EQ(screen->energyCount->text(), std::to_string(3 + LabTaskUI::TEST_BOTTLES));
    screen = new LabTaskUI(); // opening again replaces the open screen
    play(0.1f);
    // With ten bottles a time, 3 becomes 13 and then 23: the bonus goes onto the player's stored
    // count at each opening.
    EXPECT_EQ(PlayerLab::inst().energyBottles(), 3 + 2 * LabTaskUI::TEST_BOTTLES);
    EXPECT_EQ(LabTaskUI::inst, screen);
    // One sprite, not two: the first screen has left the layer and is not merely covered by the
    // second.
    EXPECT_EQ(layerCount("Sprite"), 1);
}

TEST_F(LabTaskUITest, TheActivateButtonIsEnabledOnceTheBottlesReachTheNeed) {
    open(PlayerLab::ID_ROBOT, need() - 1);
    EXPECT_FALSE(screen->btnActivate->enabled()) << "one bottle short";
    // Only the player's count changes here, with no call on the screen and no frame run. The
    // button and the counter must follow the change at once, downwards as well as upwards.
    PlayerLab::inst().set_energyBottles(need());
    EXPECT_TRUE(screen->btnActivate->enabled());
    EXPECT_EQ(screen->energyCount->text(), std::to_string(need()));
    PlayerLab::inst().set_energyBottles(need() - 1);
    EXPECT_FALSE(screen->btnActivate->enabled());
}

TEST_F(LabTaskUITest, ActivatingPaysWakesTheRobotPlaysTheOverlayThenCongratulatesAndCloses) {
    // Two bottles over the price, so the remainder of 2 shows that the price is subtracted and the
    // count is not simply cleared.
    open(PlayerLab::ID_ROBOT, need() + 2);
    screen->btnActivate->performClick();
    PlayerLab& lab = PlayerLab::inst();
    // Everything up to the hidden buttons is checked before any frame runs: paying, unlocking,
    // switching to the robot and ending the task book all happen inside the click. Only the
    // overlay and what follows it take time.
    EXPECT_EQ(lab.energyBottles(), 2);
    EXPECT_FALSE(lab.GetInfo(PlayerLab::ID_ROBOT)->isLocked);
    EXPECT_EQ(lab.usingId(), PlayerLab::ID_ROBOT);
    EXPECT_EQ(lab.doingId(), 0);
    EXPECT_EQ(PlayerLabTask::doing(), nullptr);
    EXPECT_FALSE(screen->btns->visible());
    play(0.3f);
    EXPECT_EQ(soundsPlayed(AssetNames::SOUND_MACHINE_BORN), 1);
    EXPECT_EQ(heldIn("head/show"), "RobotChild_born");
    EXPECT_EQ(layerCount("Sprite"), 2) << "the overlay over the screen";
    EXPECT_EQ(BaseWindow::OpenCount(), 0u) << "no congratulation before the overlay ends";

    // This makes 2.3 seconds since the click, by which time the overlay has ended and closed the
    // screen. `screen` must not be touched from here on.
    play(2.0f);
    EXPECT_EQ(LabTaskUI::inst, nullptr);
    EXPECT_EQ(layerCount("Sprite"), 0) << "the overlay and the screen are gone";
    EXPECT_EQ(BaseWindow::OpenCount(), 1u) << "the congratulation";
    EXPECT_EQ(layerCount("Window"), 1);
}

TEST_F(LabTaskUITest, WithoutEnoughBottlesNothingIsActivated) {
    open(PlayerLab::ID_ROBOT, need() - 1);
    screen->onClickActivate(); // the button is disabled; the screen refuses too
    PlayerLab& lab = PlayerLab::inst();
    EXPECT_EQ(lab.energyBottles(), need() - 1);
    EXPECT_TRUE(lab.GetInfo(PlayerLab::ID_ROBOT)->isLocked);
    EXPECT_EQ(lab.doingId(), PlayerLab::ID_ROBOT);
    EXPECT_TRUE(screen->btns->visible());
    // Longer than the 2.3 seconds a successful activation is given above, so an overlay started by
    // mistake would have closed the screen by now.
    play(2.5f);
    EXPECT_EQ(LabTaskUI::inst, screen);
    EXPECT_EQ(BaseWindow::OpenCount(), 0u);
    EXPECT_EQ(soundsPlayed(AssetNames::SOUND_MACHINE_BORN), 0);
}

TEST_F(LabTaskUITest, WhileTheRobotIsLockedAVideoLendsItForTheNextBattle) {
    open(); // ads are off: a video counts as ready and watched
    ASSERT_NE(screen->ad, nullptr);
    EXPECT_EQ(screen->ctrlAd->selectedIndex(), 1);
    uikit::UiObject* btnPlay = screen->GetChild("head/btns/btnPlay");
    ASSERT_TRUE(btnPlay->shown());
    tapOn(*btnPlay);
    // The loan is held in usingId_AD, apart from the usingId that an activation changes.
    EXPECT_EQ(PlayerLab::inst().usingId_AD(), PlayerLab::ID_ROBOT);
    EXPECT_EQ(screen->ctrlAd->selectedIndex(), 0);
    play(2.5f); // the next readiness check offers nothing: the robot is lent already
    EXPECT_EQ(screen->ctrlAd->selectedIndex(), 0);
}

TEST_F(LabTaskUITest, WithTheRobotUnlockedThereIsNoRobotVideo) {
    // Unlocked before the screen is built, which then creates no ad at all. Lab 3 stands in as the
    // one being activated, since the robot no longer needs it.
    PlayerLab::inst().GetInfo(PlayerLab::ID_ROBOT)->isLocked = false;
    open(3);
    EXPECT_EQ(screen->ad, nullptr);
    EXPECT_EQ(screen->ctrlAd->selectedIndex(), 0);
    EXPECT_FALSE(screen->GetChild("head/btns/btnPlay")->shown());
    EXPECT_EQ(screen->btnActivate->text(), std::to_string(need(3)));
}

TEST_F(LabTaskUITest, ARewardTakenFliesIntoTheCounterPaysTheBottlesAndMovesTheRowDown) {
    open(PlayerLab::ID_ROBOT, 0);
    PlayerLabTask* book = PlayerLabTask::doing();
    ASSERT_NE(book, nullptr);
    const DOLabTask* glass = DataConfig::GetTask(PlayerLabTask::BREAK_GLASS);
    // Raising the amount to the task's goal makes its reward claimable. The list is then refreshed
    // so that row 0 belongs to this task before it is tapped.
    book->SetAmount(PlayerLabTask::BREAK_GLASS, glass->amount);
    screen->taskList->refreshInfos();
    LabTaskList& list = *screen->taskList;
    ASSERT_EQ(list.infos.front().task, glass) << "the reward waiting comes first";
    uikit::UiObject* row = list.list->getChildAt(0);
    // Kept beyond the tap on purpose: the row object stays in place and shows another task
    // afterwards, which the last step makes use of.
    uikit::UiObject* claim = BaseComponent::GetChild(row, "btnGetAward");
    ASSERT_TRUE(claim->shown());
    tapOn(*claim);

    // The bottles are paid in the tap itself, before the flight has run; the animation does not
    // carry the payment.
    EXPECT_EQ(PlayerLab::inst().energyBottles(), glass->award);
    EXPECT_EQ(book->GetState(PlayerLabTask::BREAK_GLASS), PlayerLabTask::State::GOT_AWARD);
    EXPECT_EQ(list.infos.back().task, glass) << "at once at the bottom";
    EXPECT_EQ(screen->energyCount->text(), std::to_string(glass->award));
    size_t flights = 0;
    // The flights are found by type among the screen's components; the one claim must start
    // exactly one.
    for (BaseComponent* c : screen->comps)
        flights += dynamic_cast<LabTaskGetAwardAnim*>(c) ? 1 : 0;
    EXPECT_EQ(flights, 1u);
    play(1.1f);
    EXPECT_EQ(soundsPlayed(AssetNames::SOUND_DIAMOND_UP), 1);

    claim->performClick(); // the row now shown first is another task, still counting
    EXPECT_EQ(PlayerLab::inst().energyBottles(), glass->award) << "a stale claim pays nothing";
}

struct LabTaskUIScreenCase {
    float width, height;
};

class LabTaskUIScreenTest : public LabTaskUITest, public testing::WithParamInterface<LabTaskUIScreenCase> {};

// The screen fills the root; the head stays centred and the task panel reaches down to the foot,
// its list taking the extra height of a tall screen.
TEST_P(LabTaskUIScreenTest, TheScreenFitsEveryScreenShape) {
    // The size is set before the screen opens, and the expected values come from the root's own
    // size, which need not equal the screen size given.
    root().setScreenSize({GetParam().width, GetParam().height});
    const glm::vec2 rootSize = root().size();
    open();
    ASSERT_NE(screen->mainView, nullptr);
    EXPECT_EQ(screen->mainView->size(), rootSize);
    // Returns the top left and bottom right corners in global coordinates, so that the head and
    // the panel can be compared with each other and with the root.
    auto box = [](const uikit::UiObject& o) {
        return std::pair{o.localToGlobal({0.0f, 0.0f}), o.localToGlobal(o.size())};
    };
    const auto [headMin, headMax] = box(*screen->GetChild("head"));
    EXPECT_NEAR((headMin.x + headMax.x) * 0.5f, rootSize.x * 0.5f, 1.0f);
    const auto [taskMin, taskMax] = box(*screen->GetChild("task"));
    EXPECT_GE(taskMin.y, headMax.y) << "below the head";
    // In the 1334 high design the panel starts at 590 and is 720 high, which leaves 1334 - 1310 =
    // 24 below it.
    EXPECT_NEAR(rootSize.y - taskMax.y, 1334.0f - (590.0f + 720.0f), 1.0f) << "the same margin at the foot";
    // The list is 590 high in the design and takes all the extra height: a root 1625 high would
    // give 590 + 291 = 881.
    EXPECT_NEAR(screen->taskList->list->height(), 590.0f + (rootSize.y - 1334.0f), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Screens, LabTaskUIScreenTest,
                         testing::Values(LabTaskUIScreenCase{750, 1334}, LabTaskUIScreenCase{1080, 2340},
                                         LabTaskUIScreenCase{540, 960}, LabTaskUIScreenCase{1200, 1600}),
                         [](const testing::TestParamInfo<LabTaskUIScreenCase>& info) {
                             // Test names may not contain a dot, so the sizes are cut to whole
                             // numbers, as in "1080x2340".
                             return std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

} // namespace
} // namespace Tankorb

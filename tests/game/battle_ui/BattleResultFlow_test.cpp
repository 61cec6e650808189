// The result windows in the run the HUD sequences: a normal level of five chapters won one after
// another shows the encouragement after each, the last chapter's intro, then the success window,
// whose award leads through the congratulation window back to the main scene; a lost chapter
// offers the relive, and giving it up shows the failure window.
#include "BattleResultFixture.h"
#include "game/battle_ui/BattleLastChapterWin.h"
#include "game/battle_ui/BattleResultFailWin.h"
#include "game/battle_ui/BattleResultFuhuoWin.h"
#include "game/battle_ui/BattleResultGuliWin.h"
#include "game/battle_ui/BattleResultSuccWin.h"
#include "game/battle_ui/CongratulationWin.h"
#include "game/menus/NewTankWin.h"
#include "game/player/PlayerData.h"

#include <gtest/gtest.h>

namespace Tankorb {
namespace {

class BattleResultFlowTest : public testsupport::BattleResultFixture {};

TEST_F(BattleResultFlowTest, FiveChaptersWonLeadThroughTheSuccessWindowBackToTheMainScene) {
    ads({});
    BattleCtrl& ctrl = battle();
    const int finishedBefore = PlayerData::me().finishChapter;
    for (int chapter = 1; chapter <= 5; ++chapter) {
        SCOPED_TRACE(chapter);
        ASSERT_TRUE(runUntil(
            [&] { return ctrl.canShoot() && ctrl.subLevelId() == chapter && chapterObject() != nullptr; },
            10.0));
        runSeconds(0.2);
        ctrl.doChapterSucc();
        ASSERT_TRUE(runUntil([&] { return openedCount<BattleResultGuliWin>() == chapter; }, 5.0));
        runSeconds(2.0); // the encouragement's stay
        if (auto* newTank = lastOpened<NewTankWin>(); newTank && !newTank->hasDispose) {
            runSeconds(0.5);
            tapChild(*newTank, "btnOK"); // a tank unlocked in this chapter: the player confirms it
            runSeconds(2.0);
        }
    }
    EXPECT_EQ(openedCount<BattleLastChapterWin>(), 1);
    ASSERT_TRUE(runUntil([&] { return lastOpened<BattleResultSuccWin>() != nullptr; }, 10.0));
    auto* succ = lastOpened<BattleResultSuccWin>();
    EXPECT_EQ(PlayerData::me().finishChapter, finishedBefore + 1);
    runSeconds(0.5);
    tapChild(*succ, "btnGet");
    auto* congratulation = lastOpened<CongratulationWin>();
    ASSERT_NE(congratulation, nullptr);
    runSeconds(0.5);
    tapChild(*congratulation, "btnOK");
    EXPECT_TRUE(runUntilMainScene(10.0));
    EXPECT_EQ(mainSceneLoads(), 1);
}

TEST_F(BattleResultFlowTest, ALostChapterOffersTheReliveAndGivingUpShowsTheFailureWindow) {
    ads({"level_fail_mfzs"});
    BattleCtrl& ctrl = battle();
    ASSERT_TRUE(runUntil([&] { return ctrl.canShoot(); }, 5.0));
    ctrl.onChapterFail();
    ASSERT_TRUE(runUntil([&] { return lastOpened<BattleResultFuhuoWin>() != nullptr; }, 5.0));
    auto* relive = lastOpened<BattleResultFuhuoWin>();
    runSeconds(0.5);
    tapChild(*relive, "btnGo");
    ASSERT_TRUE(runUntil([&] { return lastOpened<BattleResultFailWin>() != nullptr; }, 2.0));
    auto* fail = lastOpened<BattleResultFailWin>();
    runSeconds(0.5);
    tapChild(*fail, "btnBack");
    EXPECT_TRUE(runUntilMainScene(10.0));
}

} // namespace
} // namespace Tankorb

// The encouragement after a cleared chapter: its grade by the shells left (including the first
// rule winning over a later one, and a relived chapter with more shells left than it started
// with), the laboratory counter counted once, the sound, and the close after 1.5 s with its
// callback, also when the callback fails because the scene was left.
#include "game/battle_ui/BattleResultGuliWin.h"

#include "BattleResultFixture.h"
#include "game/player/PlayerLabTask.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace Tankorb {
namespace {

struct GuliGradeCase {
    const char* what;
    int total, left;
    int show;
    std::string_view labTask;
};

TEST(BattleResultGuliWinGrade, TheFirstRuleThatHoldsDecides) {
    const GuliGradeCase cases[] = {
        {"the only shot of six", 6, 5, 0, PlayerLabTask::GULI_PERFECT},
        {"two shots of six", 6, 4, 1, PlayerLabTask::GULI_SKILLED},
        {"three shots of six", 6, 3, 2, PlayerLabTask::GULI_WONDERFUL},
        {"one shell left", 6, 1, 3, PlayerLabTask::GULI_EXCELLENT},
        {"the last shell", 6, 0, 4, PlayerLabTask::GULI_GOOD},
        {"one left beats the only shot (two shells)", 2, 1, 3, PlayerLabTask::GULI_EXCELLENT},
        {"the last shell beats the only shot (one shell)", 1, 0, 4, PlayerLabTask::GULI_GOOD},
        {"one left beats two shots (three shells)", 3, 1, 3, PlayerLabTask::GULI_EXCELLENT},
        {"after a relive more are left than there were", 6, 9, 2, PlayerLabTask::GULI_WONDERFUL},
        {"nothing fired", 6, 6, 2, PlayerLabTask::GULI_WONDERFUL},
    };
    for (const GuliGradeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const BattleResultGuliWin::Grade g = BattleResultGuliWin::GradeOf(c.total, c.left);
        EXPECT_EQ(g.show, c.show);
        EXPECT_EQ(g.labTask, c.labTask);
    }
}

class BattleResultGuliWinTest : public testsupport::BattleResultFixture {};

TEST_F(BattleResultGuliWinTest, GradesTheChapterCountsOnceAndClosesAfterItsStay) {
    // Without the HUD: its sequencer would answer the chapter's verdict with a window of its own.
    BattleCtrl& ctrl = battle(BattleCtrl::MODE_NORMAL, false);
    startLabBook();
    ASSERT_TRUE(runUntil([&] { return ctrl.canShoot(); }, 3.0));
    const int before = ctrl.ammoCount();
    fireAt({2.0f, 2.5f, 6.0f});
    ASSERT_TRUE(runUntil([&] { return ctrl.ammoCount() < before; }, 1.0));
    ASSERT_EQ(ctrl.ammoTotal(), ctrl.ammoCount() + 1) << "one shot fired";
    clearSounds();

    int closed = 0;
    auto* win = new BattleResultGuliWin([&] { ++closed; });
    ASSERT_NE(win->win, nullptr);
    EXPECT_FALSE(win->mask && win->mask->visible()) << "not modal";
    EXPECT_EQ(page(*win, "show"), 0);
    EXPECT_TRUE(shown(*win, "txtPerfect"));
    EXPECT_FALSE(shown(*win, "txtGood"));
    runFrames(1); // the clip arrives
    EXPECT_EQ(played("Sound_fighting"), 1);
    EXPECT_EQ(labCount(PlayerLabTask::GULI_PERFECT), 1u);

    runSeconds(1.3);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(BaseWindow::IsAlive(win));
    runSeconds(0.3);
    EXPECT_EQ(closed, 1);
    runSeconds(0.5); // the closing animation
    EXPECT_FALSE(BaseWindow::IsAlive(win));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(labCount(PlayerLabTask::GULI_PERFECT), 1u) << "counted once";
    for (std::string_view other : {PlayerLabTask::GULI_EXCELLENT, PlayerLabTask::GULI_SKILLED,
                                   PlayerLabTask::GULI_WONDERFUL, PlayerLabTask::GULI_GOOD})
        EXPECT_EQ(labCount(other), 0u) << other;
}

TEST_F(BattleResultGuliWinTest, ACallbackThatFailsBecauseTheSceneWasLeftIsLoggedAndSwallowed) {
    battle();
    clearLog();
    new BattleResultGuliWin([] { throw std::runtime_error("the chapter sequencer is gone"); });
    runSeconds(1.6);
    EXPECT_TRUE(logged("提前退出场景。"));
    runSeconds(0.5);
    EXPECT_EQ(BaseWindow::OpenCount(), 0u);
}

} // namespace
} // namespace Tankorb

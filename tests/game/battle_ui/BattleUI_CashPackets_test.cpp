// The battle HUD's red packets with the cash layer on: a normal level's packet before the success
// window, which learns whether it was opened; an endless chapter's packet (already open, one of
// the day's chances used) before the next chapter; and the last draw's packet not shown when the
// day's endless packets are used up.
#include "engine/util/Clock.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle_ui/BattleResultSuccWin.h"
#include "game/battle_ui/BattleUI.h"
#include "game/battle_ui/BattleUI_ChapterInfo.h"
#include "game/cash/HongbaoCashOpenedWin.h"
#include "game/cash/HongbaoCashWin.h"
#include "game/cash/HongbaoStageEndlessWin2.h"
#include "game/cash/HongbaoStageNormalWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/config/DataConfig.h"
#include "game/core/GameCtrl.h"
#include "game/player/PlayerData.h"
#include "game/ui/BaseWindow.h"
#include "support/BattleHudFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace Tankorb {
namespace {

class BattleUICashPacketsTest : public testsupport::BattleHudFixture {
protected:
    // The HUD of `mode` with the cash layer on, after the start-up decided its flags.
    void openCashHud(int mode) {
        openHud(mode);
        // Every video ready and watched at once; the home edition (a test build runs as the
        // overseas one); a network day for the daily limits.
        GameCtrl::isAdEnabled = false;
        GameCtrl::isOverSeaVersion = false;
        GameCtrl::hasDetectDateTime = true;
        GameCtrl::datetimeStart = *engine::Clock::parseLocal("2024-05-10 09:00:00");
        PlayerCashPoint::isEnabled = true;
        // No tank to unlock on the way: the level's own packet is the one looked at.
        PlayerData::me().unlockTankId = DataConfig::TANK_COUNT();
    }
    void winChapter() {
        const int clears = eventCount("CHAPTER_CLEAR");
        ctrl().doChapterSucc();
        ASSERT_TRUE(runUntil([&] { return eventCount("CHAPTER_CLEAR") > clears; }, 2.0));
        runFrames(1);
        ASSERT_TRUE(runUntil([] { return !windowShown("BattleResultGuliWinUI"); }, 2.5));
        runFrames(1);
    }
    template <typename T>
    [[nodiscard]] static T* openWindow() {
        for (BaseWindow* w : BaseWindow::OpenWindows())
            if (auto* t = dynamic_cast<T*>(w); t && !t->isClosing)
                return t;
        return nullptr;
    }
};

TEST_F(BattleUICashPacketsTest, ANormalLevelsPacketComesBeforeTheSuccessWindowAndTellsItWhetherItWasOpened) {
    struct Case {
        const char* name;
        bool open;
    };
    for (const Case& c : {Case{"opened", true}, Case{"closed unopened", false}}) {
        SCOPED_TRACE(c.name);
        PlayerCashPoint& cp = PlayerCashPoint::inst();
        const float before = cp.cashOfNormalMode.gotTotal;
        openCashHud(BattleCtrl::MODE_NORMAL);
        for (int sub = 1; sub <= 5; ++sub) {
            if (sub == 5)
                ASSERT_TRUE(runUntil([] { return !windowShown("BattleLastChapterWinUI"); }, 5.0));
            winChapter();
            if (sub < 5)
                ASSERT_TRUE(runUntil([&] { return ctrl().subLevelId() == sub + 1; }, 2.0))
                    << testing::PrintToString(shownWindows());
        }
        HongbaoCashWin* packet = openWindow<HongbaoStageNormalWin>();
        ASSERT_NE(packet, nullptr) << "the level's packet";
        EXPECT_FALSE(windowShown("BattleResultSuccWinUI")) << "the success window waits";
        if (c.open) {
            touch(screenCentreOf(*windowChild("HongbaoCashWinUI", "win/bg/btnOpen")));
            ASSERT_TRUE(runUntil([] { return openWindow<HongbaoCashOpenedWin>() != nullptr; }, 2.0));
            runSeconds(HongbaoCashOpenedWin::COUNT_DOWN_SECONDS + 0.3);
            touch(screenCentreOf(*windowChild("HongbaoCashOpenedWinUI", "win/btnClose")));
        } else {
            runSeconds(3.2);
            touch(screenCentreOf(*windowChild("HongbaoCashWinUI", "win/bg/btnClose")));
        }
        ASSERT_TRUE(runUntil([] { return openWindow<BattleResultSuccWin>() != nullptr; }, 2.0));
        EXPECT_EQ(openWindow<BattleResultSuccWin>()->skipPlaqueAD, c.open);
        EXPECT_EQ(cp.cashOfNormalMode.gotTotal > before, c.open);
        BaseWindow::DisposeAll();
        BattleUI::Close();
        runFrames(2);
    }
}

TEST_F(BattleUICashPacketsTest, AnEndlessChapterPaysItsPacketBeforeTheNextChapterWithinTheDaysChances) {
    openCashHud(BattleCtrl::MODE_ENDLESS);
    PlayerCashPoint& cp = PlayerCashPoint::inst();
    cp.set_endlessCountToday(0);
    ASSERT_TRUE(cp.haveEndlessChanceToday());
    const float before = cp.cashOfEndlessMode.gotTotal;
    winChapter();
    HongbaoStageEndlessWin2* packet = openWindow<HongbaoStageEndlessWin2>();
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(cp.endlessCountToday(), 1);
    EXPECT_GT(cp.cashOfEndlessMode.gotTotal, before);
    runSeconds(1.0);
    EXPECT_EQ(ctrl().subLevelId(), 1) << "the next chapter waits for the packet";
    runSeconds(HongbaoCashOpenedWin::COUNT_DOWN_SECONDS);
    touch(screenCentreOf(*windowChild("HongbaoCashOpenedWinUI", "win/btnClose")));
    ASSERT_TRUE(runUntil([&] { return ctrl().subLevelId() == 2; }, 2.0));

    // The day's last chance used: the next chapter comes at once.
    cp.set_endlessCountToday(PlayerCashPoint::ENDLESS_CHANGCE_ONEDAY);
    winChapter();
    EXPECT_EQ(openWindow<HongbaoStageEndlessWin2>(), nullptr);
    ASSERT_TRUE(runUntil([&] { return ctrl().subLevelId() == 3; }, 2.0));
}

} // namespace
} // namespace Tankorb

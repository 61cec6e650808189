// The menu windows' red packets with the cash layer on: the level-up window's packet before its
// native ad, the new-tank window's packet for tank 2 and for tanks from 7 on (collected when it
// was opened), and the tanks window's red-packet button.
#include "game/ads/AdNames.h"
#include "game/cash/HongbaoBg.h"
#include "game/cash/HongbaoCashOpenedWin.h"
#include "game/cash/HongbaoNewLevelWin.h"
#include "game/cash/HongbaoUnlockTankFreeWin.h"
#include "game/cash/HongbaoUnlockTankWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/config/DataConfig.h"
#include "game/menus/LevelUpWin.h"
#include "game/menus/MenuCarousel.h"
#include "game/menus/NewTankWin.h"
#include "game/menus/TanksWin.h"
#include "game/menus/TanksWin_Tank.h"
#include "game/player/PlayerData.h"
#include "support/CashWindowFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace Tankorb {
namespace {

// These tests run menu windows with the cash layer on and check when a red packet appears and what
// opening it changes. Each test sets the player's state, opens a window, lets its time run with
// play() and then looks for the packet window by its type. openAndClose takes a found packet
// through opening, countdown and closing, after which the tests read the cash balance or the
// collected flag.
class MenuCashPacketsTest : public testsupport::CashWindowFixture {
protected:
    static PlayerCashPoint& cp() { return PlayerCashPoint::inst(); }
    // Opens the packet of `w` (no video: it opens by itself, or a tap opens it) and closes the
    // opened packet after its countdown.
    void openAndClose(HongbaoCashWin& w) {
        // A packet that opened by itself has isOpened set already, so only one still waiting gets
        // the tap.
        if (!w.bg->isOpened)
            tapChild(w, "bg/btnOpen");
        // The wait covers a whole video plus 0.6 s, which leaves time for the opened window to
        // appear.
        play(static_cast<float>(kVideoSeconds) + 0.6f);
        HongbaoCashOpenedWin* opened = one<HongbaoCashOpenedWin>();
        ASSERT_NE(opened, nullptr);
        // The close button is tapped only once the countdown is over, with 0.2 s to spare.
        play(HongbaoCashOpenedWin::COUNT_DOWN_SECONDS + 0.2f);
        tapChild(*opened, "btnClose");
        play(0.4f);
    }
};

TEST_F(MenuCashPacketsTest, TheLevelUpWindowsPacketComesBeforeItsNativeAd) {
    struct Case {
        const char* name;
        float cash;
        bool packet;
    };
    // Level 2 pays 0.5 yuan.
    for (const Case& c :
         {Case{"room under the cap", 2.0f, true}, Case{"the cap would be passed", 27.9f, false}}) {
        SCOPED_TRACE(c.name);
        allAds();
        // With level 2 paying 0.5, a balance of 2.0 would become 2.5 and 27.9 would become 28.4;
        // only the second is past the cap.
        cp().set_cash(c.cash);
        PlayerData::me().set_level(2);
        // Without a cash reward in the level's row, a missing packet would say nothing about the
        // cap.
        ASSERT_GT(DataConfig::GetLevel(2)->reward_cash, 0.0f);
        LevelUpWin* w = LevelUpWin::Show();
        play(0.3f);
        HongbaoNewLevelWin* packet = one<HongbaoNewLevelWin>();
        EXPECT_EQ(packet != nullptr, c.packet);
        // Exactly one of the two may exist at this point: the packet or the native ad.
        EXPECT_EQ(w->adYuans != nullptr, !c.packet) << "the ad waits for the packet";
        if (packet) {
            openAndClose(*packet);
            EXPECT_NEAR(cp().cash(), c.cash + 0.5f, 0.001f);
            EXPECT_NE(w->adYuans, nullptr) << "the ad follows the packet";
        }
        // Windows left open would still be there when the next case looks for its packet.
        BaseWindow::DisposeAll();
        play(0.1f);
    }
}

TEST_F(MenuCashPacketsTest, ANewTankPaysItsPacketOverTheWindowAndIsCollectedWhenOpened) {
    struct Case {
        int tank;
        bool packet;
        bool free; // tank 2's packet needs no video and opens by itself
    };
    for (const Case& c :
         {Case{2, true, true}, Case{3, false, false}, Case{6, false, false}, Case{7, true, false}}) {
        SCOPED_TRACE(c.tank);
        allAds();
        PlayerData::me().unlockTankId = c.tank;
        new NewTankWin({});
        play(0.3f);
        // The two packet types are unrelated branches of the conditional, so both are cast to
        // their common base, which openAndClose takes.
        HongbaoCashWin* packet = c.free ? static_cast<HongbaoCashWin*>(one<HongbaoUnlockTankFreeWin>())
                                        : static_cast<HongbaoCashWin*>(one<HongbaoUnlockTankWin>());
        EXPECT_EQ(packet != nullptr, c.packet);
        if (packet) {
            // Showing the packet must not mark it as collected; only opening it does.
            EXPECT_FALSE(cp().isGotForUnlockTank(c.tank));
            // Tank 2's packet gets time to open by itself, so that openAndClose has no need to tap
            // it.
            if (c.free)
                play(2.1f);
            openAndClose(*packet);
            EXPECT_TRUE(cp().isGotForUnlockTank(c.tank)) << "collected once opened";
        }
        BaseWindow::DisposeAll();
        play(0.1f);
    }
}

TEST_F(MenuCashPacketsTest, TheTanksWindowsPacketButtonShowsForAnUncollectedTankTwo) {
    allAds();
    PlayerData::me().unlockTankId = 3;
    auto* w = new TanksWin();
    play(0.3f);
    ASSERT_NE(w->tankTab, nullptr);
    TanksWin_Tank& tab = *w->tankTab;
    auto showTank = [&](int id) {
        // List entries count from 0 and tank ids from 1, so tank 3 is entry 2.
        tab.list->ScrollToEntry(id - 1);
        tab.Refresh();
        play(0.1f);
        ASSERT_EQ(tab.currentTankID, id);
    };
    showTank(3);
    EXPECT_FALSE(tab.btnGetHB->visible()) << "tank 3 pays no packet";
    showTank(2);
    ASSERT_TRUE(tab.btnGetHB->visible());
    EXPECT_GT(tab.hongbaoAmount, 0.0f);
    tapOn(*tab.btnGetHB);
    play(0.2f);
    HongbaoUnlockTankFreeWin* packet = one<HongbaoUnlockTankFreeWin>();
    ASSERT_NE(packet, nullptr);
    play(2.1f);
    openAndClose(*packet);
    EXPECT_TRUE(cp().isGotForUnlockTank(2));
    // The test does not call Refresh after the packet closes, so the tab has to hide the button on
    // its own.
    EXPECT_FALSE(tab.btnGetHB->visible()) << "a collected packet is not offered again";
}

} // namespace
} // namespace Tankorb

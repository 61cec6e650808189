// The cash layer's windows against the local cash server (tankorb-cash-server on loopback) and its
// faults: the main screen switches the layer on, the newcomer packet and a level's packet are
// opened, and a server that answers late, with a bad signature, with an error or with broken JSON
// leaves the balance to the local credits alone (no limit applied), the built-in tiers in place
// and no message on screen, while a healthy server brings its limit and its tiers.
#include "game/cash/HongbaoData.h"

#include "game/ads/AdNames.h"
#include "game/cash/HongbaoCashOpenedWin.h"
#include "game/cash/HongbaoCashWin.h"
#include "game/cash/HongbaoInitWin.h"
#include "game/cash/HongbaoStageNormalWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/core/GameCtrl.h"
#include "game/core/GameSettings.h"
#include "game/core/TankorbUI.h"
#include "game/menus/MainUI.h"
#include "game/sdk/DesktopSdk.h"
#include "support/CashServerProcess.h"
#include "support/CashWindowFixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace Tankorb {
namespace {

using testsupport::CashServerOptions;
using testsupport::CashServerProcess;

class HongbaoWindowsVsServerTest : public testsupport::CashWindowFixture {
protected:
    void SetUp() override {
        CashWindowFixture::SetUp();
        PlayerCashPoint::isEnabled = false;
        TankorbUI::createBattleScreen = [](int) {};
        HongbaoData::Init();
        Qs::DesktopSdk::Config config;
        config.projectId = "p1";
        config.appId = "a1";
        config.imei = "i1";
        config.lsn = "u1";
        config.redPacketSwitch = "1";
        config.adsReadyAll = true;
        config.videoWatched = true;
        config.videoDelay = kVideoSeconds;
        Qs::DesktopSdk::Configure(config);
    }
    void TearDown() override {
        screen.reset();
        CashWindowFixture::TearDown();
    }

    // The main screen with the switch on: the newcomer packet, opened by itself and closed; then
    // a level's packet of 0.5 yuan opened after its video and closed.
    void playThePackets() {
        screen = std::make_unique<MainUI>();
        play(0.3f);
        ASSERT_TRUE(PlayerCashPoint::isEnabled);
        ASSERT_NE(one<HongbaoInitWin>(), nullptr);
        play(2.5f);
        HongbaoCashOpenedWin* first = one<HongbaoCashOpenedWin>();
        ASSERT_NE(first, nullptr);
        play(HongbaoCashOpenedWin::COUNT_DOWN_SECONDS + 0.2f);
        tapChild(*first, "btnClose");
        play(0.4f);
        HongbaoStageNormalWin::Show(0.5f, {});
        play(0.3f);
        HongbaoCashWin* level = one<HongbaoCashWin>();
        ASSERT_NE(level, nullptr);
        tapChild(*level, "bg/btnOpen");
        play(static_cast<float>(kVideoSeconds) + 0.6f);
        HongbaoCashOpenedWin* second = one<HongbaoCashOpenedWin>();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->GetChild("amount")->text(), "0.5元");
        play(HongbaoCashOpenedWin::COUNT_DOWN_SECONDS + 0.2f);
        tapChild(*second, "btnClose");
        play(0.4f);
    }

    std::unique_ptr<MainUI> screen;
};

using WindowsServerTiers = std::vector<std::tuple<int, float>>;
WindowsServerTiers windowsServerTiers() {
    WindowsServerTiers v;
    for (const auto& t : HongbaoData::tixianConfigs)
        v.emplace_back(t.type, t.amount);
    return v;
}

TEST_F(HongbaoWindowsVsServerTest, AFaultyServerLeavesTheBalanceToTheLocalCreditsAndShowsNothing) {
    struct Case {
        const char* name;
        CashServerOptions options;
    };
    CashServerOptions late;
    late.delayMs = 3500; // beyond every time-out
    CashServerOptions badSignature;
    badSignature.badSignature = true;
    CashServerOptions error;
    error.error = 5;
    CashServerOptions malformed;
    malformed.malformed = true;
    const Case cases[] = {
        {"late", late}, {"bad signature", badSignature}, {"error", error}, {"broken JSON", malformed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HongbaoData::Reset();
        HongbaoData::Init();
        PlayerCashPoint::isEnabled = false;
        PlayerCashPoint& cp = PlayerCashPoint::inst();
        cp.set_maxBalance(0);
        cp.set_amount(0);
        cp.set_cash(0.0f);
        CashServerProcess server;
        ASSERT_TRUE(server.start(c.options)) << server.error();
        GameSettings::current().cashServerProduction = server.baseUrl();

        playThePackets();
        EXPECT_NEAR(cp.cashTotal(), PlayerCashPoint::INIT_CASH + 0.5f, 0.001f);
        EXPECT_EQ(cp.maxBalance(), 0) << "no limit from a failed answer";
        EXPECT_FALSE(HongbaoData::haveSendAmount);
        EXPECT_EQ(windowsServerTiers(), (WindowsServerTiers{{3, 30.0f}, {3, 50.0f}, {3, 100.0f}}))
            << "the built-in tiers";
        EXPECT_TRUE(tips().empty()) << "nothing to tell the player";
        EXPECT_TRUE(server.running()) << "the server is still up";
        BaseWindow::DisposeAll();
        screen.reset();
        play(0.1f);
        EXPECT_EQ(server.stop(), 0) << server.log();
    }
}

TEST_F(HongbaoWindowsVsServerTest, AHealthyServerBringsItsLimitAndTiersAndKeepsTheBalance) {
    CashServerProcess server;
    ASSERT_TRUE(server.start()) << server.error();
    GameSettings::current().cashServerProduction = server.baseUrl();
    PlayerCashPoint::inst().set_cash(0.0f);
    playThePackets();
    PlayerCashPoint& cp = PlayerCashPoint::inst();
    EXPECT_NEAR(cp.cashTotal(), PlayerCashPoint::INIT_CASH + 0.5f, 0.001f);
    EXPECT_GT(cp.maxBalance(), 0) << "the server's limit";
    EXPECT_TRUE(HongbaoData::haveSendAmount);
    EXPECT_EQ(windowsServerTiers(),
              (WindowsServerTiers{{1, 0.3f}, {2, 0.5f}, {3, 30.0f}, {3, 50.0f}, {3, 100.0f}}));
    const nlohmann::json p = server.player("u1", "a1", "p1");
    ASSERT_TRUE(p.is_object()) << server.log();
    EXPECT_GE(p["redBalance"].get<int>(), PlayerCashPoint::CashFen(PlayerCashPoint::INIT_CASH));
}

} // namespace
} // namespace Tankorb

// The withdrawal window against the local cash server (tankorb-cash-server on loopback, its
// default tiers 0.30 yuan of type 1, 0.50 of type 2, then 30, 50 and 100 of type 3), played by
// taps: the 0.50 tier withdrawn after the messaging-app login lands in the server's database and
// then shows as complete; a server that answers late, with a bad signature or with an error leaves
// the balance and the tiers as the failure rules say and shows the server's message or nothing.
#include "game/cash/HongbaoData.h"
#include "game/cash/HongbaoTixian2Win.h"
#include "game/cash/HongbaoTixian2_Jine.h"
#include "game/cash/HongbaoTixianWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/cash/WechatUserRecord.h"
#include "game/config/DataConfig.h"
#include "game/core/GameCtrl.h"
#include "game/core/GameSettings.h"
#include "game/player/PlayerData.h"
#include "game/sdk/DesktopSdk.h"
#include "game/service/TipFloatWin.h"
#include "game/ui/BaseComponent.h"
#include "support/CashServerProcess.h"
#include "support/ServiceUiFixture.h"
#include "uikit/UiButton.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

namespace Tankorb {
namespace {

using testsupport::CashServerOptions;
using testsupport::CashServerProcess;

// The access token is distinctive so that a look at the logs finds any copy of it.
constexpr const char* kVsServerToken = "tok-9f3e-never-logged";
const std::string kVsServerRecord = std::string(R"({"openid":"o1","accesstoken":")") + kVsServerToken + "\"}";

using VsServerTiers = std::vector<std::tuple<int, float, bool>>;
VsServerTiers vsServerView(const std::vector<TixianConfigActivity>& tiers) {
    VsServerTiers v;
    for (const auto& t : tiers)
        v.emplace_back(t.type, t.amount, t.isComplete);
    return v;
}

class HongbaoTixian2WinVsServerTest : public testsupport::ServiceUiFixture {
protected:
    void SetUp() override {
        ServiceUiFixture::SetUp();
        ASSERT_FALSE(DataConfig::LoadConfigs());
        useLanguage("cn");
        Qs::DesktopSdk::Config config;
        config.projectId = "p1";
        config.appId = "a1";
        config.imei = "i1";
        config.lsn = "u1";
        config.packageName = "org.example.tankorb";
        config.login = true;
        config.userInfo = kVsServerRecord;
        config.userInfoResult = true;
        Qs::DesktopSdk::Configure(config);
        GameSettings::current().helpPageHost = "http://help.test";
        (void)PlayerData::me();
        HongbaoData::Init();
        HongbaoData::OweNewUserEvents(); // as the read of the player at start does
        GameCtrl::hasDetectDateTime = true;
    }
    void TearDown() override {
        for (const std::string& line : logLines())
            EXPECT_EQ(line.find(kVsServerToken), std::string::npos) << "the access token in the log: " << line;
        ServiceUiFixture::TearDown();
    }

    // Starts `s` and points the game at it.
    void use(CashServerProcess& s, const CashServerOptions& options = {}) {
        ASSERT_TRUE(s.start(options)) << s.error();
        GameSettings::current().cashServerProduction = s.baseUrl();
    }
    // The balance report (which brings the server's limit) and the configuration, as the switch
    // sequence sends them.
    static void fetchConfiguration() {
        HongbaoData::SendAmountToServer();
        HongbaoData::SendTixianConfigRequest(nullptr);
    }
    static void setBalance(float cash) {
        const bool had = std::exchange(GameCtrl::hasDetectDateTime, false);
        PlayerCashPoint::inst().set_cash(cash);
        GameCtrl::hasDetectDateTime = had;
    }
    HongbaoTixian2Win* open() {
        HongbaoTixian2Win* w = HongbaoTixianWin::Show({});
        runUi(0.1f);
        return w;
    }
    static std::vector<std::string> tips() {
        std::vector<std::string> t;
        for (BaseWindow* w : BaseWindow::OpenWindows())
            if (auto* tip = dynamic_cast<TipFloatWin*>(w); tip && !tip->hasDispose)
                t.push_back(tip->content);
        return t;
    }
    static void clearTips() {
        for (BaseWindow* w : BaseWindow::OpenWindows())
            if (dynamic_cast<TipFloatWin*>(w))
                w->CloseImmediate();
        BaseComponent::ReleaseDisposed();
    }
    void sdkAnswers() {
        runFrames(3);
        runUi(0.05f);
    }
    static std::vector<std::string> events(const nlohmann::json& player) {
        std::vector<std::string> e;
        if (player.is_object())
            for (const auto& one : player["events"])
                e.push_back(one["eventId"].get<std::string>() + "=" + one["eventValue"].get<std::string>());
        return e;
    }
    static size_t withdrawals(CashServerProcess& s) {
        const nlohmann::json p = s.player("u1", "a1", "p1");
        return p.is_object() ? p["withdrawals"].size() : 0;
    }
};

TEST_F(HongbaoTixian2WinVsServerTest, TheHalfYuanTierIsPaidOutAfterTheLoginAndThenShowsComplete) {
    CashServerProcess server;
    use(server);
    setBalance(0.5f);
    fetchConfiguration();
    ASSERT_EQ(vsServerView(HongbaoData::tixianConfigs),
              (VsServerTiers{{1, 0.3f, false}, {2, 0.5f, false}, {3, 30.0f, false}, {3, 50.0f, false},
                             {3, 100.0f, false}}))
        << server.log();

    HongbaoTixian2Win* w = open();
    ASSERT_EQ(w->jine->items.size(), 4u);
    EXPECT_EQ(w->jine->selectedIndex(), 0) << "the picker starts on the goal tier";
    tapOn(*w->jine->items[1]);
    ASSERT_EQ(w->jine->selectedIndex(), 1);
    ASSERT_EQ(WechatUserRecord::Get(), "");
    tapOn(*w->btnTixian);
    sdkAnswers(); // the login, then the user record; the payout follows at once

    EXPECT_EQ(tips(), std::vector<std::string>{"提现成功，请留意微信到账"});
    EXPECT_EQ(WechatUserRecord::Get(), kVsServerRecord);
    const nlohmann::json p = server.player("u1", "a1", "p1");
    ASSERT_TRUE(p.is_object()) << server.log();
    ASSERT_EQ(p["withdrawals"].size(), 1u);
    EXPECT_EQ(p["withdrawals"][0]["amount"], 50);
    EXPECT_EQ(p["withdrawals"][0]["type"], 2);
    const std::vector<std::string> posted = events(p);
    for (const char* e : {"withdrawUseValue=1", "wxLogin=success"})
        EXPECT_NE(std::find(posted.begin(), posted.end(), e), posted.end()) << e;
    EXPECT_TRUE(HongbaoData::tixianConfigs[1].isComplete);
    EXPECT_NEAR(PlayerCashPoint::inst().cashTotal(), 0.5f, 1e-4) << "a server tier leaves the balance";
    EXPECT_EQ(w->GetChild("infos/total")->text(), "合计：0.50元");
    clearTips();

    // The tier now shows as complete.
    tapOn(*w->jine->items[1]);
    EXPECT_EQ(tips(), std::vector<std::string>{"已不可再提现"});
    EXPECT_NE(w->jine->selectedIndex(), 1);
    clearTips();

    // Asked again anyway (a stale copy of the tiers), the server refuses and says why.
    HongbaoData::tixianConfigs[1].isComplete = false;
    w->jine->Refresh(HongbaoData::tixianConfigs);
    tapOn(*w->jine->items[1]);
    tapOn(*w->btnTixian);
    EXPECT_EQ(tips(), std::vector<std::string>{"该档位已经提现过了"});
    EXPECT_EQ(withdrawals(server), 1u);
}

TEST_F(HongbaoTixian2WinVsServerTest, AFaultyConfigurationLeavesTheBuiltInTiersOutOfReach) {
    struct Case {
        const char* name;
        CashServerOptions options;
    };
    CashServerOptions late;
    late.delayMs = 3500;
    CashServerOptions badSignature;
    badSignature.badSignature = true;
    CashServerOptions error;
    error.error = 5;
    const Case cases[] = {{"late", late}, {"bad signature", badSignature}, {"error", error}};
    WechatUserRecord::Set(kVsServerRecord);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HongbaoData::Reset();
        HongbaoData::Init();
        PlayerCashPoint::inst().set_maxBalance(0);
        CashServerProcess server;
        use(server, c.options);
        setBalance(0.5f);
        fetchConfiguration();
        EXPECT_EQ(PlayerCashPoint::inst().maxBalance(), 0) << "no limit from a faulty server";
        EXPECT_EQ(vsServerView(HongbaoData::tixianConfigs),
                  (VsServerTiers{{3, 30.0f, false}, {3, 50.0f, false}, {3, 100.0f, false}}));

        HongbaoTixian2Win* w = open();
        std::vector<std::string> titles;
        for (uikit::UiButton* b : w->jine->items)
            titles.push_back(b->text());
        EXPECT_EQ(titles, (std::vector<std::string>{"30元", "50元", "100元"}));
        tapOn(*w->btnTixian);
        EXPECT_EQ(tips(), std::vector<std::string>{"余额不足"});
        EXPECT_EQ(withdrawals(server), 0u);
        EXPECT_NEAR(PlayerCashPoint::inst().cashTotal(), 0.5f, 1e-4);
        clearTips();
        w->CloseImmediate();
        BaseComponent::ReleaseDisposed();
    }
}

TEST_F(HongbaoTixian2WinVsServerTest, AFailedPayoutChangesNothingAndShowsTheServersMessageOrNothing) {
    // A cash tier below 30 yuan that a server may send: paid out, it comes off the balance.
    const std::string tiers = R"({"maxBalance": 1000, "tiers": [{"type": 3, "amount": 1, "desc": "one"}]})";
    struct Case {
        const char* name;
        CashServerOptions options;    // of the server that answers the payout
        size_t serverWithdrawals;     // what its database holds afterwards
    };
    CashServerOptions late;
    late.delayMs = 3500;
    CashServerOptions error;
    error.error = 5;
    const Case cases[] = {
        // The game gave up waiting; the server paid all the same (the protocol has no way to ask
        // afterwards), and refuses the tier from then on.
        {"late", late, 1},
        {"error", error, 0},
    };
    WechatUserRecord::Set(kVsServerRecord);
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        HongbaoData::Reset();
        HongbaoData::Init();
        CashServerProcess server;
        CashServerOptions prompt;
        prompt.tiersJson = tiers;
        use(server, prompt);
        setBalance(2.0f);
        fetchConfiguration();
        ASSERT_EQ(vsServerView(HongbaoData::tixianConfigs), (VsServerTiers{{3, 1.0f, false}})) << server.log();
        // The same server, now faulty.
        ASSERT_GE(server.stop(), 0);
        c.options.tiersJson = tiers;
        use(server, c.options);

        HongbaoTixian2Win* w = open();
        tapOn(*w->btnTixian);
        EXPECT_TRUE(tips().empty()) << "no message from the server: nothing shown";
        EXPECT_FALSE(w->isTixianDoing);
        EXPECT_FALSE(HongbaoData::tixianConfigs[0].isComplete);
        EXPECT_NEAR(PlayerCashPoint::inst().cashTotal(), 2.0f, 1e-4);
        EXPECT_EQ(w->GetChild("infos/total")->text(), "合计：2.00元");
        EXPECT_EQ(withdrawals(server), c.serverWithdrawals);
        EXPECT_TRUE(BaseWindow::IsAlive(w));
        w->CloseImmediate();
        BaseComponent::ReleaseDisposed();
    }
}

TEST_F(HongbaoTixian2WinVsServerTest, ARefusedLoginPostsItsEventAndSendsNoPayout) {
    struct Case {
        const char* name;
        bool login;
        bool userInfoResult;
    };
    const Case cases[] = {{"login refused", false, true}, {"user record refused", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CashServerProcess server;
        use(server);
        setBalance(0.5f);
        fetchConfiguration();
        Qs::DesktopSdk::Config config = Qs::DesktopSdk::config();
        config.login = c.login;
        config.userInfoResult = c.userInfoResult;
        Qs::DesktopSdk::Configure(config);
        HongbaoTixian2Win* w = open();
        tapOn(*w->jine->items[1]);
        tapOn(*w->btnTixian);
        sdkAnswers();
        EXPECT_EQ(tips(), std::vector<std::string>{"微信登录后才可提现哦"});
        const std::vector<std::string> posted = events(server.player("u1", "a1", "p1"));
        EXPECT_NE(std::find(posted.begin(), posted.end(), "wxLogin=fail"), posted.end());
        EXPECT_EQ(std::find(posted.begin(), posted.end(), "wxLogin=success"), posted.end());
        EXPECT_EQ(withdrawals(server), 0u);
        EXPECT_EQ(WechatUserRecord::Get(), "");
        clearTips();
        w->CloseImmediate();
        BaseComponent::ReleaseDisposed();
    }
}

} // namespace
} // namespace Tankorb

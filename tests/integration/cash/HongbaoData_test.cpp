// HongbaoData against the local cash server (tankorb-cash-server on loopback): the balance report
// bringing the server's limit to the cash balance, the configuration with its cash tiers, payouts
// of a server tier and a cash tier with their effects on both sides, the built-in tiers after a
// failed configuration, the owed events, the start-up switch sequence, and silence without a
// network time.
#include "game/cash/HongbaoData.h"

#include "support/CashFixture.h"
#include "support/CashServerProcess.h"

#include "game/cash/PlayerCashPoint.h"
#include "game/config/DataConfig.h"
#include "game/core/GameCtrl.h"
#include "game/core/GameSettings.h"
#include "game/player/PlayerData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Tankorb {
namespace {

using testsupport::CashServerOptions;
using testsupport::CashServerProcess;

// The smallest table text the set-up loads: one level and one endless row, both without any
// diamonds to award.
constexpr const char* kKwib = R"({
  "levels": [{"user_level": 1, "level_up_exp": 10, "reward_diamond": 0}],
  "endless": [{"score": 0, "award_diamond": 0}]
})";

using TierView = std::vector<std::tuple<int, float, bool>>;
// Turns the tiers into tuples so that a whole list can be compared at once, order included. The
// description is left out; amounts compare exactly, as float against float.
TierView view(const std::vector<TixianConfigActivity>& tiers) {
    TierView v;
    for (const auto& t : tiers)
        v.emplace_back(t.type, t.amount, t.isComplete);
    return v;
}

// The cash layer keeps its state in statics and singletons, so SetUp has to bring it to a known
// start before each test, and each test sets the flags it depends on.
class HongbaoDataVsServerTest : public testsupport::CashFixture {
protected:
    void SetUp() override {
        CashFixture::SetUp();
        auto configError = DataConfig::LoadConfigsFromText(kKwib, "kwib-fixture");
        ASSERT_FALSE(configError) << configError->message;
        // Only the built-in configuration uses this host. The failure test recognises the fallback
        // by it, since a good configuration brings the server's own address.
        GameSettings::current().helpPageHost = "http://help.test";
        (void)PlayerData::me(); // start-up reads the player before the cash layer starts
        HongbaoData::Init();
        // Requests go out only while this flag is true. Tests that need silence turn it off
        // themselves.
        GameCtrl::hasDetectDateTime = true;
    }

    // The tiers argument replaces whatever options.tiersJson held. The game is given the address
    // only after a successful start, because it belongs to the running process.
    void startServer(const std::string& tiersJson, CashServerOptions options = {}) {
        options.tiersJson = tiersJson;
        ASSERT_TRUE(server.start(options)) << server.error();
        GameSettings::current().cashServerProduction = server.baseUrl();
    }
    // The server's record of the fixture's player (null when it has none).
    nlohmann::json stored() { return server.player("u1", "a1", "p1"); }
    // The stored events as "id=value" in the order the server returns them. A player without a
    // record gives an empty list, the same as a player without events.
    std::vector<std::string> storedEvents() {
        std::vector<std::string> e;
        const nlohmann::json p = stored();
        if (p.is_object())
            for (const auto& one : p["events"])
                e.push_back(one["eventId"].get<std::string>() + "=" + one["eventValue"].get<std::string>());
        return e;
    }

    // Sets the balance (and no videos) without a request going out.
    static void setBalance(float cash, int maxBalance) {
        // The setters report changes by themselves, so the flag is off while they run. The old
        // value is put back afterwards rather than true, which keeps a test that had it off in
        // that state.
        const bool had = std::exchange(GameCtrl::hasDetectDateTime, false);
        PlayerCashPoint::inst().set_maxBalance(maxBalance);
        PlayerCashPoint::inst().set_cash(cash);
        PlayerCashPoint::inst().set_videoNums(0);
        GameCtrl::hasDetectDateTime = had;
    }

    CashServerProcess server;
};

// In the second case 25 yuan goes out as 2500 fen, the server keeps its limit of 2000, and the
// game's cash comes down to 19.6, slightly under those 20 yuan. In the first case the limit of 50
// yuan leaves 20 untouched.
TEST_F(HongbaoDataVsServerTest, BalanceReportBringsTheServerLimitOnceAndNeverAgain) {
    struct Case {
        const char* name;
        int serverLimit;
        float cash;
        int storedFen; // what the server keeps
        float cashAfter;
    };
    const Case cases[] = {
        {"the balance fits the limit", 5000, 20.0f, 2000, 20.0f},
        {"the server keeps less: the cash comes down to the new cap", 2000, 25.0f, 2000, 19.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left behind, above all haveSendAmount, which would
        // otherwise hold back the report of the second case.
        HongbaoData::Reset();
        HongbaoData::Init();
        // With a limit of 0 the cash is not capped yet: the 20 or 25 yuan set below go out in
        // full, and the server's answer brings the real limit.
        setBalance(0.0f, 0);
        CashServerProcess limited; // one server per limit
        CashServerOptions options;
        options.tiersJson = R"({"maxBalance": )" + std::to_string(c.serverLimit) + "}";
        ASSERT_TRUE(limited.start(options)) << limited.error();
        GameSettings::current().cashServerProduction = limited.baseUrl();

        // The setter reports the change itself.
        PlayerCashPoint& cp = PlayerCashPoint::inst();
        cp.set_cash(c.cash);
        // Checked straight after the setter, so the report and its answer must be complete by the
        // time set_cash() returns.
        EXPECT_TRUE(HongbaoData::haveSendAmount);
        EXPECT_EQ(cp.maxBalance(), c.serverLimit);
        EXPECT_NEAR(cp.cash(), c.cashAfter, 1e-4);
        nlohmann::json p = limited.player("u1", "a1", "p1");
        ASSERT_TRUE(p.is_object()) << limited.log();
        EXPECT_EQ(p["redBalance"], c.storedFen);

        // Later changes are not reported this run.
        cp.set_cash(3.0f);
        cp.set_videoNums(4);
        HongbaoData::SendAmountToServer();
        p = limited.player("u1", "a1", "p1");
        EXPECT_EQ(p["redBalance"], c.storedFen);
        // The single report went out with the 0 videos from setBalance(), so the 4 set later must
        // not have reached the server.
        EXPECT_EQ(p["videoNums"], 0);
    }
}

TEST_F(HongbaoDataVsServerTest, ConfigurationTurnsTiersOfThirtyAndMoreIntoCashTiers) {
    // A small tier, a tier of exactly 30 with type 2, and one of 50 with type 4: the last two must
    // both come out as type 3, while 0.3 keeps its type.
    startServer(R"({"maxBalance": 5000, "tiers": [
        {"type": 2, "amount": 0.3, "desc": "server tier"},
        {"type": 2, "amount": 30, "desc": "thirty"},
        {"type": 4, "amount": 50, "desc": "fifty"}]})");
    HongbaoData::isNewUserForEvent_GetTixianSwitch = true;
    // Collecting the results in a list checks that the callback runs exactly once as well as what
    // it says.
    std::vector<bool> results;
    HongbaoData::SendTixianConfigRequest([&](bool ok) { results.push_back(ok); });

    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(view(HongbaoData::tixianConfigs),
              (TierView{{2, 0.3f, false}, {3, 30.0f, false}, {3, 50.0f, false}}));
    EXPECT_EQ(HongbaoData::tixianConfigs[1].desc, "thirty");
    EXPECT_TRUE(HongbaoData::tixianRecords.empty());
    EXPECT_EQ(HongbaoData::descUrl, server.baseUrl() + "/tx/txsm.html?appid=a1");
    EXPECT_FALSE(PlayerData::me().isNewPlayerForHongbao);
    // The value 1 reports a configuration that arrived; the test with the failed one expects 2.
    EXPECT_EQ(storedEvents(), std::vector<std::string>{"withdrawRetValue=1"});
    EXPECT_EQ(HongbaoData::GetSpecialHongbaoConf(), 30.0f);
}

TEST_F(HongbaoDataVsServerTest, PayoutsOfAServerTierAndACashTier) {
    startServer(R"({"maxBalance": 5000, "tiers": [
        {"type": 2, "amount": 0.3, "desc": "server tier"},
        {"type": 3, "amount": 30, "desc": "cash tier"}]})");
    setBalance(35.0f, 5000);
    // setBalance() sent nothing, so the balance is reported here. The server has to hold 3500 fen
    // before it can take a cash tier off them.
    HongbaoData::SendAmountToServer();
    ASSERT_TRUE(HongbaoData::haveSendAmount) << server.log();
    HongbaoData::SendTixianConfigRequest(nullptr);
    ASSERT_EQ(HongbaoData::tixianConfigs.size(), 2u);
    WechatUserInfo user;
    user.openid = "o1";
    user.accesstoken = "t1";

    struct Case {
        const char* name;
        size_t tier;
        float cashAfter;
        int serverBalanceAfter; // fen
        size_t historyAfter;
    };
    // The order matters, as both cases share one player: the history grows from 1 to 2, and 3500
    // less 3000 leaves 500 only because the first payout took nothing.
    const Case cases[] = {
        {"type 2: complete, balance unchanged", 0, 35.0f, 3500, 1},
        {"type 3: 30 yuan off the balance", 1, 5.0f, 500, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<bool, std::string>> results;
        HongbaoData::SendTixianToServer(
            &user, HongbaoData::tixianConfigs[c.tier],
            [&](bool ok, const std::string& msg) { results.emplace_back(ok, msg); });
        ASSERT_EQ(results.size(), 1u);
        EXPECT_TRUE(results[0].first) << results[0].second << server.log();
        EXPECT_EQ(results[0].second, "提现成功，请留意微信到账");
        EXPECT_TRUE(HongbaoData::tixianConfigs[c.tier].isComplete);
        ASSERT_EQ(HongbaoData::tixianRecords.size(), c.historyAfter) << "replaced by the server's history";
        EXPECT_NEAR(PlayerCashPoint::inst().cashTotal(), c.cashAfter, 1e-3);
        const nlohmann::json p = stored();
        // The server's balance is checked beside the game's own, so a payout deducted on one side
        // only would show.
        EXPECT_EQ(p["redBalance"], c.serverBalanceAfter);
        EXPECT_EQ(p["withdrawals"].size(), c.historyAfter);
    }

    // Asked again, the server refuses the paid tier: nothing comes off twice.
    std::vector<std::pair<bool, std::string>> again;
    HongbaoData::SendTixianToServer(&user, HongbaoData::tixianConfigs[1],
                                    [&](bool ok, const std::string& msg) { again.emplace_back(ok, msg); });
    EXPECT_EQ(again, (std::vector<std::pair<bool, std::string>>{{false, "该档位已经提现过了"}}));
    EXPECT_NEAR(PlayerCashPoint::inst().cashTotal(), 5.0f, 1e-3);
    EXPECT_EQ(HongbaoData::tixianRecords.size(), 2u);
    EXPECT_EQ(stored()["withdrawals"].size(), 2u);
}

TEST_F(HongbaoDataVsServerTest, FailedConfigurationInstallsTheBuiltInTiers) {
    // A tampered configuration fails its check; the (unsigned) event still reaches the server.
    CashServerOptions options;
    // The server answers, but with signatures that do not match. The configuration must be dropped
    // although it arrived, so its 0.5 tier must not appear in the list below.
    options.badSignature = true;
    startServer(R"({"maxBalance": 5000, "tiers": [{"type": 3, "amount": 0.5}]})", options);
    HongbaoData::isNewUserForEvent_GetTixianSwitch = true;
    std::vector<bool> results;
    HongbaoData::SendTixianConfigRequest([&](bool ok) { results.push_back(ok); });

    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(view(HongbaoData::tixianConfigs),
              (TierView{{3, 30.0f, false}, {3, 50.0f, false}, {3, 100.0f, false}}));
    EXPECT_EQ(HongbaoData::descUrl, "http://help.test/tx/txsm.html?appid=a1");
    EXPECT_EQ(storedEvents(), std::vector<std::string>{"withdrawRetValue=2"});
    // The event flag is cleared because the event was accepted, while the player still counts as
    // new because the configuration was not. The two do not depend on each other.
    EXPECT_FALSE(HongbaoData::isNewUserForEvent_GetTixianSwitch);
    EXPECT_TRUE(PlayerData::me().isNewPlayerForHongbao);
}

TEST_F(HongbaoDataVsServerTest, OwedEventsArePostedUntilTheServerTookThemOnce) {
    PlayerCashPoint::isEnabled = true;
    HongbaoData::isNewUserForEvent_GetCashSwitch = true;
    HongbaoData::isNewUserForEvent_OpenTixianUI = true;

    // A server that refuses everything: both stay owed.
    CashServerOptions refusing;
    // Every answer now carries an error, so the flags must survive requests that were sent and
    // answered, not just ones that found no server.
    refusing.error = 5;
    startServer("{}", refusing);
    HongbaoData::SendGetCashSwitchEventRequest();
    HongbaoData::SendOpenTixianUIEventRequest(nullptr);
    EXPECT_TRUE(HongbaoData::isNewUserForEvent_GetCashSwitch);
    EXPECT_TRUE(HongbaoData::isNewUserForEvent_OpenTixianUI);
    ASSERT_EQ(server.stop(), 0) << server.log();

    // The same database behind a server that takes them: each once, however often asked.
    startServer("{}");
    // Six calls in all, but only two events may be stored: each flag is cleared by the first
    // accepted event, and later calls then send nothing.
    for (int i = 0; i < 3; ++i) {
        HongbaoData::SendGetCashSwitchEventRequest();
        HongbaoData::SendOpenTixianUIEventRequest(nullptr);
    }
    EXPECT_EQ(storedEvents(), (std::vector<std::string>{"cashUseValue=1", "withdrawUseValue=0"}));
    EXPECT_FALSE(HongbaoData::isNewUserForEvent_GetCashSwitch);
    EXPECT_FALSE(HongbaoData::isNewUserForEvent_OpenTixianUI);
}

TEST_F(HongbaoDataVsServerTest, SwitchSequenceAtStartReachesTheServer) {
    startServer(R"({"maxBalance": 5000, "tiers": [{"type": 2, "amount": 0.3}, {"type": 2, "amount": 30}]})");
    HongbaoData::isNewUserForEvent_GetCashSwitch = true;
    HongbaoData::isNewUserForEvent_GetTixianSwitch = true;
    // Turned off before the task starts, so the sequence has to wait. SetUp had left it on.
    GameCtrl::hasDetectDateTime = false;
    int swapped = 0;
    engine::TaskHandle task = scene().startTask(HongbaoData::RunCashSwitch([&] { ++swapped; }));
    runSeconds(2.0);
    EXPECT_TRUE(stored().is_null()) << "nothing before the network time";

    GameCtrl::hasDetectDateTime = true;
    // The waiting sequence has to notice the flag and run to its end within this time, including
    // both events, the configuration and the callback.
    runSeconds(1.1);
    EXPECT_TRUE(task.isFinished());
    EXPECT_EQ(swapped, 1);
    EXPECT_TRUE(PlayerCashPoint::isEnabled);
    EXPECT_EQ(storedEvents(), (std::vector<std::string>{"cashUseValue=1", "withdrawRetValue=1"}));
    EXPECT_EQ(view(HongbaoData::tixianConfigs), (TierView{{2, 0.3f, false}, {3, 30.0f, false}}));
    // The newcomer packet (1.08 yuan) went out in the one report of the run.
    EXPECT_TRUE(HongbaoData::haveSendAmount);
    // 1.08 yuan in fen. The limit of 5000 in the next check came back with the answer to this
    // report.
    EXPECT_EQ(stored()["redBalance"], 108);
    EXPECT_EQ(PlayerCashPoint::inst().maxBalance(), 5000);
}

TEST_F(HongbaoDataVsServerTest, NoNetworkTimeSendsNothing) {
    startServer("{}");
    GameCtrl::hasDetectDateTime = false;
    HongbaoData::isNewUserForEvent_GetCashSwitch = true;
    // Changing the cash would report it if the time were known, so the setter is tested here along
    // with the explicit calls.
    PlayerCashPoint::inst().set_cash(2.0f);
    HongbaoData::SendAmountToServer();
    HongbaoData::SendGetCashSwitchEventRequest();
    HongbaoData::SendReachGoalEventRequest(nullptr);
    HongbaoData::SendTixianConfigRequest(nullptr);
    WechatUserInfo user;
    user.openid = "o1";
    user.accesstoken = "t1";
    // Built by hand, because without a configuration request there is no list to take a tier from.
    TixianConfigActivity tier;
    tier.type = 2;
    tier.amount = 0.3f;
    HongbaoData::SendTixianToServer(&user, tier, nullptr);
    EXPECT_TRUE(stored().is_null()) << stored().dump();
    // The event stays owed: a call that sends nothing must not count as delivered.
    EXPECT_TRUE(HongbaoData::isNewUserForEvent_GetCashSwitch);
}

} // namespace
} // namespace Tankorb

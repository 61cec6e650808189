// The game's cash-server client (HongbaoSender and the four request kinds) against the local
// cash server on loopback: what reaches `act` and `actFail` for real answers, for the server's
// own refusals, and for the faults the server can inject (tampered signatures, errors with a valid
// signature, late answers, broken JSON), and what the server keeps of each exchange.
#include "support/CashFixture.h"
#include "support/CashServerProcess.h"

#include "game/cash/AmountRequest.h"
#include "game/cash/EventRequest.h"
#include "game/cash/HongbaoSender.h"
#include "game/cash/TixianConfigRequest.h"
#include "game/cash/TixianRequest.h"
#include "game/core/GameSettings.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Tankorb::AmountRequest;
using Tankorb::EventRequest;
using Tankorb::HongbaoSender;
using Tankorb::TixianConfigRequest;
using Tankorb::TixianRequest;
using testsupport::CashServerOptions;
using testsupport::CashServerProcess;

// What one exchange did: the callbacks in the order they ran, and the last answer each received.
template <typename Req>
struct Exchange {
    using Resp = typename Req::Response;
    std::vector<std::string> calls; // "act" / "actFail"
    std::vector<Resp> acts;
    std::vector<Resp> fails;
    // Wall time of the whole SendToServer call, handlers included, so the time-out test can tell
    // giving up early from waiting for the answer.
    std::chrono::milliseconds took{0};
};

// Runs one exchange and returns its record. The handlers write into a local by reference and that
// local is returned right after the call, so this relies on SendToServer running every callback
// before it returns. The request stays with the caller, who can still check an answer's signature
// against it. Without a timeout argument the request kind's own TIMEOUT applies.
template <typename Req>
Exchange<Req> send(Req& request, int timeout = Req::TIMEOUT, bool throwInAct = false) {
    using Resp = typename Req::Response;
    Exchange<Req> e;
    const auto start = std::chrono::steady_clock::now();
    HongbaoSender::SendToServer<Req>(
        request,
        [&](const Resp& r) {
            // The call and its answer are recorded before the optional throw, so a failing success
            // handler still leaves its "act" entry ahead of whatever follows.
            e.calls.emplace_back("act");
            e.acts.push_back(r);
            if (throwInAct) {
                throw std::runtime_error("the success handler failed");
            }
        },
        [&](const Resp& r) {
            e.calls.emplace_back("actFail");
            e.fails.push_back(r);
        },
        timeout);
    e.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    return e;
}

// The kind-independent view of an exchange, for tables over the four kinds.
struct Summary {
    std::vector<std::string> calls;
    // Stays -1 when actFail never ran; 0 can't serve for that, because an answer with a bad
    // signature reaches actFail with error 0.
    int failError = -1; // error of the last actFail answer
    std::string failErrmsg;
    std::string failMsg;
};

// Drops the Response type, which differs between the kinds, so that exchanges of all four fit one
// table. Only the last failure is kept; the calls list still shows how many there were.
template <typename Req>
Summary summary(const Exchange<Req>& e) {
    Summary s;
    s.calls = e.calls;
    if (!e.fails.empty()) {
        s.failError = e.fails.back().error;
        s.failErrmsg = e.fails.back().errmsg;
        s.failMsg = e.fails.back().msg;
    }
    return s;
}

// Comparing the whole list pins the number and order of callbacks: a second "act", or an "actFail"
// after it, fails the check.
const std::vector<std::string> kActOnly{"act"};
const std::vector<std::string> kFailOnly{"actFail"};

// Tiers of the tests: a server tier, a 30-yuan tier the server calls type 2, a type-4 tier, and a
// 30-yuan-and-more cash tier; a limit of 50 yuan.
constexpr const char* kTiers = R"({"maxBalance": 5000, "tiers": [
    {"type": 2, "amount": 0.3, "desc": "server tier"},
    {"type": 2, "amount": 30, "desc": "thirty"},
    {"type": 4, "amount": 50, "desc": "fifty"}]})";

// The cash fixture's desktop SDK answers project "p1", app "a1", device "i1", user "u1".
class HongbaoSenderVsServerTest : public testsupport::CashFixture {
protected:
    // Has to run before the first send, since it points the game at the server. Tiers are filled
    // in only where the test gave none, so a test can combine a fault with its own tiers. The
    // address is set after the start succeeded, because baseUrl belongs to the running server.
    void startServer(CashServerOptions options = {}) {
        if (options.tiersJson.empty()) {
            options.tiersJson = kTiers;
        }
        ASSERT_TRUE(server.start(options)) << server.error();
        Tankorb::GameSettings::current().cashServerProduction = server.baseUrl();
    }

    // The server's record of this test's player (null when it stored none).
    nlohmann::json stored() { return server.player("u1", "a1", "p1"); }

    // redBalance is in fen, the unit of the server's limit: 5000 stands for 50 yuan.
    static AmountRequest amountRequest(int redBalance, int videoNums) {
        AmountRequest r;
        r.redBalance = redBalance;
        r.videoNums = videoNums;
        return r;
    }
    // Copies type and amount from one tier so that the two agree in the request. The amount
    // travels as text, without trailing zeros: 0.3 becomes "0.3" and 30 becomes "30".
    static TixianRequest payoutRequest(const Tankorb::TixianConfigActivity& tier, std::string token = "t1") {
        TixianRequest r;
        r.amount = TixianRequest::AmountText(tier.amount);
        r.type = tier.type;
        r.openid = "o1";
        r.accessToken = std::move(token);
        return r;
    }
    // The tiers as the server sends them now.
    std::vector<Tankorb::TixianConfigActivity> tiers() {
        // Each call asks the server again, so completion flags are current. A failure is reported
        // with ADD_FAILURE because the ASSERT macros can't be used in a function that returns a
        // value; the caller then gets an empty list.
        TixianConfigRequest r;
        auto e = send(r);
        if (e.acts.size() != 1 || !e.acts[0].data) {
            ADD_FAILURE() << "the configuration request failed";
            return {};
        }
        return e.acts[0].data->withdrawActivity;
    }

    // One exchange of each kind, summarised.
    std::vector<std::pair<const char*, std::function<Summary()>>> everyKind() {
        // Building the table sends nothing; each entry makes a new request and sends it when
        // called. The table can therefore be run again after the server's state has changed, as
        // the test with the stopped server does.
        return {
            {"amount",
             [] {
                 AmountRequest r = amountRequest(100, 1);
                 return summary(send(r));
             }},
            {"event",
             [] {
                 EventRequest r;
                 r.eventId = EventRequest::EVT_GET_CASH_SWITCH;
                 r.eventValue = EventRequest::EVT_VALUE_OPEN;
                 return summary(send(r));
             }},
            {"config",
             [] {
                 TixianConfigRequest r;
                 return summary(send(r));
             }},
            {"withdraw",
             [] {
                 // The tier is written by hand to match the first one in kTiers. Fetching it with
                 // tiers() would fail on the faulty servers this table is run against.
                 Tankorb::TixianConfigActivity tier;
                 tier.type = 2;
                 tier.amount = 0.3f;
                 TixianRequest r = payoutRequest(tier);
                 return summary(send(r));
             }},
        };
    }

    CashServerProcess server;
};

TEST_F(HongbaoSenderVsServerTest, BalanceReportComesBackWithTheServerLimit) {
    startServer();
    struct Case {
        int reported;
        int videos;
        int answered;
    };
    // The rows lie below, at and above the limit of 5000, and at zero. A report of 9000 is cut to
    // 5000 both in the answer and in the stored record, while 5000 itself passes unchanged.
    for (const Case& c : std::vector<Case>{{1234, 2, 1234}, {5000, 3, 5000}, {9000, 4, 5000}, {0, 0, 0}}) {
        SCOPED_TRACE(c.reported);
        AmountRequest request = amountRequest(c.reported, c.videos);
        auto e = send(request);
        ASSERT_EQ(e.calls, kActOnly);
        EXPECT_EQ(e.acts[0].redBalance, c.answered);
        EXPECT_EQ(e.acts[0].maxBalance, 5000);
        const nlohmann::json p = stored();
        // Checked before the lookups because indexing a null JSON value by key throws, which would
        // hide the server's error text.
        ASSERT_TRUE(p.is_object()) << server.error();
        EXPECT_EQ(p["redBalance"], c.answered);
        EXPECT_EQ(p["videoNums"], c.videos);
        EXPECT_EQ(p["imei"], "i1");
    }
    EXPECT_TRUE(logged("发送的数据接收到了响应: 处理完成"));
}

TEST_F(HongbaoSenderVsServerTest, ConfigurationBringsTheServersTiersAndHelpPage) {
    startServer();
    for (bool isNewUser : {true, false}) {
        SCOPED_TRACE(isNewUser);
        TixianConfigRequest request;
        request.isNewUser = isNewUser; // the server checks the "true"/"false" text of the signature
        auto e = send(request);
        ASSERT_EQ(e.calls, kActOnly);
        ASSERT_TRUE(e.acts[0].data.has_value());
        const Tankorb::TixianConfigData& data = *e.acts[0].data;
        // The server sends its own types; turning tiers of 30 yuan and more into type 3 is the
        // game's step when the configuration arrives.
        std::vector<std::pair<int, float>> got;
        for (const auto& tier : data.withdrawActivity) {
            got.emplace_back(tier.type, tier.amount);
            EXPECT_FALSE(tier.isComplete);
        }
        EXPECT_EQ(got, (std::vector<std::pair<int, float>>{{2, 0.3f}, {2, 30.0f}, {4, 50.0f}}));
        EXPECT_EQ(data.withdrawActivity[1].desc, "thirty");
        EXPECT_TRUE(data.withdrawHistory.empty());
        EXPECT_EQ(data.descriptionUrl, server.baseUrl() + "/tx/txsm.html?appid=a1");
        // Expected on both passes: the second request, sent right after the first, doesn't count
        // another day.
        EXPECT_EQ(data.loginDays, 1);
        EXPECT_FALSE(data.timestamp.empty());
    }
}

TEST_F(HongbaoSenderVsServerTest, PayoutsOfAServerTierAndACashTier) {
    CashServerOptions options;
    options.tiersJson = R"({"maxBalance": 5000, "tiers": [
        {"type": 2, "amount": 0.3, "desc": "server tier"},
        {"type": 3, "amount": 30, "desc": "cash tier"}]})";
    startServer(options);
    // The cash tier needs a balance on the server first. 4000 fen covers its 30 yuan, which is
    // 3000 fen, and leaves 1000.
    AmountRequest report = amountRequest(4000, 1);
    ASSERT_EQ(send(report).calls, kActOnly);
    const std::vector<Tankorb::TixianConfigActivity> offered = tiers();
    ASSERT_EQ(offered.size(), 2u);

    struct Case {
        const char* name;
        size_t tier;
        const char* amountText;
        int balanceAfter; // fen, on the server
        size_t historyAfter;
    };
    // The order matters because both payouts go to the same player: the history grows from 1 to 2,
    // and the second row starts from the 4000 fen the first one left untouched.
    const std::vector<Case> cases{
        {"type 2: paid by the server, balance untouched", 0, "0.3", 4000, 1},
        {"type 3: the amount comes off the balance", 1, "30", 1000, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TixianRequest request = payoutRequest(offered[c.tier]);
        EXPECT_EQ(request.amount, c.amountText);
        auto e = send(request);
        ASSERT_EQ(e.calls, kActOnly) << (e.fails.empty() ? "" : e.fails[0].errmsg);
        EXPECT_FALSE(e.acts[0].msg.empty());
        ASSERT_EQ(e.acts[0].withdrawHistory.size(), c.historyAfter);
        EXPECT_EQ(e.acts[0].withdrawHistory.front().amount, c.amountText) << "newest first";
        const nlohmann::json p = stored();
        ASSERT_TRUE(p.is_object()) << server.error();
        EXPECT_EQ(p["redBalance"], c.balanceAfter);
        EXPECT_EQ(p["withdrawals"].size(), c.historyAfter);

        // A second payout of the same tier is refused and pays nothing.
        TixianRequest again = payoutRequest(offered[c.tier]);
        auto refused = send(again);
        ASSERT_EQ(refused.calls, kFailOnly);
        // Both tiers give the same refusal. For the cash tier the remaining 1000 fen wouldn't
        // cover another 3000 either, yet the answer names the earlier payout, not the balance.
        EXPECT_EQ(refused.fails[0].error, 4);
        EXPECT_EQ(refused.fails[0].msg, "该档位已经提现过了");
        EXPECT_EQ(server.player("u1", "a1", "p1")["withdrawals"].size(), c.historyAfter);
    }
    // Fetched anew, since the copies in `offered` date from before the payouts.
    for (const auto& tier : tiers()) {
        EXPECT_TRUE(tier.isComplete) << tier.amount;
    }
}

TEST_F(HongbaoSenderVsServerTest, TamperedAnswersFailTheSignatureCheck) {
    CashServerOptions options;
    options.badSignature = true;
    startServer(options);

    AmountRequest amount = amountRequest(1000, 1);
    auto a = send(amount);
    ASSERT_EQ(a.calls, kFailOnly);
    // A bad signature hands the parsed answer itself to actFail, whereas a time-out or broken JSON
    // gives a new one with error 1. An actFail handler can thus see error 0 and filled-in data in
    // an answer that was rejected.
    EXPECT_EQ(a.fails[0].error, 0) << "the server's own answer, not a fresh one";
    EXPECT_NE(a.fails[0].maxBalance, 5000) << "the limit was raised in transit";
    EXPECT_FALSE(a.fails[0].isSignValid(amount));

    TixianConfigRequest config;
    auto c = send(config);
    ASSERT_EQ(c.calls, kFailOnly);
    EXPECT_EQ(c.fails[0].error, 0);
    ASSERT_TRUE(c.fails[0].data.has_value());
    EXPECT_FALSE(c.fails[0].data->withdrawActivity.empty());
    EXPECT_TRUE(logged("发送的数据接收到了响应: 校验错误"));
}

TEST_F(HongbaoSenderVsServerTest, ServerErrorWithAValidSignatureGoesToActFail) {
    CashServerOptions options;
    options.error = 5;
    startServer(options);

    // Sent on its own ahead of the table because the signature check needs the typed answer and
    // its request, which a Summary doesn't carry.
    AmountRequest amount = amountRequest(1000, 1);
    auto a = send(amount);
    ASSERT_EQ(a.calls, kFailOnly);
    EXPECT_EQ(a.fails[0].error, 5);
    EXPECT_TRUE(a.fails[0].isSignValid(amount)) << "refused for its error, not for its signature";
    EXPECT_FALSE(logged("校验错误"));
    EXPECT_TRUE(logged("发送的数据接收到了响应: 错误"));

    for (const auto& [kind, exchange] : everyKind()) {
        SCOPED_TRACE(kind);
        const Summary s = exchange();
        EXPECT_EQ(s.calls, kFailOnly);
        EXPECT_EQ(s.failError, 5);
        EXPECT_EQ(s.failErrmsg, "injected error 5");
    }
    EXPECT_TRUE(stored().is_null()) << "an answer with an error stored nothing: " << stored().dump();
}

TEST_F(HongbaoSenderVsServerTest, LateAnswerPastTheTimeOutFails) {
    CashServerOptions options;
    // Chosen to fall between two time-outs: longer than the balance report's 1000 ms, shorter than
    // the configuration's 3000 ms.
    options.delayMs = 1500;
    startServer(options);

    AmountRequest amount = amountRequest(1000, 1); // 1000 ms
    auto late = send(amount);
    ASSERT_EQ(late.calls, kFailOnly);
    EXPECT_EQ(late.fails[0].error, 1);
    EXPECT_TRUE(late.fails[0].errmsg.empty());
    EXPECT_TRUE(late.fails[0].msg.empty());
    // The bounds leave room for timer tolerance around 1000 ms, while the upper one stays under
    // the 1500 ms delay.
    EXPECT_GE(late.took.count(), 900);
    EXPECT_LT(late.took.count(), 1450) << "the client gave up at its time-out, not when the answer came";
    EXPECT_TRUE(logged("写入数据失败"));

    TixianConfigRequest config; // 3000 ms: the same delay is within its time-out
    auto inTime = send(config);
    EXPECT_EQ(inTime.calls, kActOnly);
    // Shows that the delay was really in force, so the success isn't just a quick answer.
    EXPECT_GE(inTime.took.count(), 1400);
}

TEST_F(HongbaoSenderVsServerTest, BrokenAnswersAndNoServerGiveAFreshFailure) {
    CashServerOptions options;
    options.malformed = true;
    startServer(options);
    for (const auto& [kind, exchange] : everyKind()) {
        SCOPED_TRACE(std::string("malformed ") + kind);
        const Summary s = exchange();
        EXPECT_EQ(s.calls, kFailOnly);
        EXPECT_EQ(s.failError, 1);
        EXPECT_TRUE(s.failErrmsg.empty());
        EXPECT_TRUE(s.failMsg.empty());
    }
    // The game keeps the address of the stopped server, so the second round runs into a port where
    // the server no longer answers.
    ASSERT_EQ(server.stop(), 0) << server.log();
    for (const auto& [kind, exchange] : everyKind()) {
        SCOPED_TRACE(std::string("no server ") + kind);
        const Summary s = exchange();
        EXPECT_EQ(s.calls, kFailOnly);
        EXPECT_EQ(s.failError, 1);
    }
}

TEST_F(HongbaoSenderVsServerTest, ExceptionInTheSuccessCallbackFailsOnceAfterIt) {
    startServer();
    AmountRequest amount = amountRequest(1000, 1);
    auto a = send(amount, AmountRequest::TIMEOUT, true);
    // The success handler isn't called again after it throws; the exception turns into a single
    // actFail.
    EXPECT_EQ(a.calls, (std::vector<std::string>{"act", "actFail"}));
    ASSERT_EQ(a.fails.size(), 1u);
    EXPECT_EQ(a.fails[0].error, 1);
    // The server's answer would carry the limit of 5000 from kTiers.
    EXPECT_EQ(a.fails[0].maxBalance, 0) << "a fresh answer, not the server's";

    EventRequest event;
    event.eventId = EventRequest::EVT_REACH_GOAL;
    auto ev = send(event, EventRequest::TIMEOUT, true);
    EXPECT_EQ(ev.calls, (std::vector<std::string>{"act", "actFail"}));
    EXPECT_TRUE(logged("the success handler failed"));
}

TEST_F(HongbaoSenderVsServerTest, AccessTokenStaysOutOfBothLogs) {
    startServer();
    const std::string token = "SECRET-TOKEN-0815";
    Tankorb::TixianConfigActivity tier;
    tier.type = 2;
    tier.amount = 0.3f;
    TixianRequest paid = payoutRequest(tier, token);
    // The same tier is sent twice so that the logging of both a paid and a refused request is
    // covered.
    ASSERT_EQ(send(paid).calls, kActOnly);
    TixianRequest refused = payoutRequest(tier, token);
    ASSERT_EQ(send(refused).calls, kFailOnly);
    // Stopped before its log is read, so that the log covers the complete run.
    ASSERT_EQ(server.stop(), 0);

    // Without any lines the loop below would pass having checked nothing.
    ASSERT_FALSE(logLines().empty());
    for (const std::string& line : logLines()) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
    }
    const std::string serverLog = server.log();
    // Finding the openid proves that the payout request was logged at all, which gives the missing
    // token its meaning.
    EXPECT_NE(serverLog.find("openid=o1"), std::string::npos) << serverLog;
    EXPECT_EQ(serverLog.find(token), std::string::npos) << serverLog;
}

} // namespace

// HongbaoData against a scripted cash-server peer on loopback: what each request puts on the wire
// and when, how answers (good, refused, tampered, broken) reach the tiers, the history and the
// cash balance, the owed events, the built-in tiers, the switch sequence with its retries, and
// that callbacks which throw neither escape nor make an answer count twice.
#include "game/cash/HongbaoData.h"

#include "support/CashFixture.h"
#include "support/EngineFixture.h"
#include "support/LoopbackHttpServer.h"

#include "engine/core/StaticState.h"
#include "engine/net/Crypto.h"
#include "game/cash/EventRequest.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/config/DataConfig.h"
#include "game/core/GameCtrl.h"
#include "game/core/GameSettings.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/i18n/GameStrings.h"
#include "game/player/PlayerData.h"
#include "game/sdk/DesktopSdk.h"
#include "game/store/GameData.h"

#include <deque>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Tankorb {
namespace {

using tests::LoopbackReply;
using tests::LoopbackRequest;

// These four constants serve both as the routes registered with the server and as keys of the
// queued and fallback answers. A test that names another path string would queue an answer no
// request ever takes. They are compared with std::string, so the text counts and not the pointer.
constexpr const char* kAmountPath = "/diamondtotalpoint/v4";
constexpr const char* kEventPath = "/eventpostpoint/v1";
constexpr const char* kConfigPath = "/redpackDraw/v1";
constexpr const char* kPayoutPath = "/redpackwithdraw/v1";

// SetUp loads this text before anything else of the game runs and stops the test if it is
// rejected, so a new mandatory field in the configuration format has to be added here too. One
// level and one endless entry with zero rewards keep the player data from adding anything to the
// balances.
constexpr const char* kKwib = R"({
  "levels": [{"user_level": 1, "level_up_exp": 10, "reward_diamond": 0}],
  "endless": [{"score": 0, "award_diamond": 0}]
})";
// The same text in both languages, so the current language does not matter.
constexpr const char* kStrings = R"(<strings>
  <errNeedWechatLogin><cn>NEED-LOGIN</cn><en>NEED-LOGIN</en></errNeedWechatLogin>
  <errNetworkInvalid><cn>NO-NETWORK</cn><en>NO-NETWORK</en></errNetworkInvalid>
</strings>)";

// The cash fixture's identity: user "u1", app "a1", project "p1", device "i1".
constexpr const char* kIdentity = "u1a1p1i1";

// The body goes out exactly as given and is not parsed here. That is what lets the failure cases
// pass cut-off JSON or a plain "oops" with status 500 through the same helper as the good answers.
LoopbackReply json(std::string body, int status = 200) {
    LoopbackReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.contentType = "application/json";
    return reply;
}

// The signature covers the identity, redBalance and the limit, but not the error code. A negative
// signedMaxBalance means "sign the limit that is sent". Another value makes a tampered answer:
// amountAnswer(1200, 900000, 0, 9000) sends the limit 900000 with a signature made for 9000.
LoopbackReply amountAnswer(int redBalance, int maxBalance, int error = 0, int signedMaxBalance = -1) {
    const int signedMax = signedMaxBalance < 0 ? maxBalance : signedMaxBalance;
    const std::string sign = engine::Crypto::md5Hex(std::string(kIdentity) + std::to_string(redBalance) +
                                                    std::to_string(signedMax) + "hpyg571");
    // Doubled braces are how fmt writes one literal brace; the single pairs are the places for the
    // values. The sign is the only text among them and so the only one in quotes.
    return json(fmt::format(R"({{"error":{},"redBalance":{},"maxBalance":{},"sign":"{}"}})", error,
                            redBalance, maxBalance, sign));
}

// `tiers` and `history` are JSON arrays.
LoopbackReply configAnswer(const std::string& tiers, const std::string& history = "[]",
                           const std::string& descUrl = "http://peer.test/help", int error = 0,
                           bool goodSignature = true) {
    // The signature of a configuration covers the identity and this timestamp alone, so a case can
    // change the tiers, the history or the error code and still carry a valid signature. The time
    // is a fixed text, which keeps the answers the same on every run.
    const std::string timestamp = "1700000000";
    const std::string sign =
        goodSignature ? engine::Crypto::md5Hex(std::string(kIdentity) + timestamp + "hpyg571") : "0bad";
    // The tiers and the history are pasted in without quotes, as finished JSON arrays, while the
    // help address is put between quotes without escaping. An address with a quote or a backslash
    // in it would therefore break the answer.
    return json(fmt::format(
        R"({{"error":{},"data":{{"timestamp":"{}","loginDays":1,"descriptionUrl":"{}","withdrawActivity":{},"withdrawHistory":{},"sign":"{}"}}}})",
        error, timestamp, descUrl, tiers, history, sign));
}

// Event answers carry no signature: the error code alone tells whether the event was taken, with 0
// for yes.
LoopbackReply eventAnswer(int error = 0) {
    return json(fmt::format(R"({{"error":{}}})", error));
}

// Payout answers are unsigned as well. The message is handed on to the caller's callback, and the
// history is a whole JSON array that replaces the stored one when the payout succeeded.
LoopbackReply payoutAnswer(int error, const std::string& msg, const std::string& history) {
    return json(fmt::format(R"({{"error":{},"msg":"{}","withdrawHistory":{}}})", error, msg, history));
}

// The default configuration has one tier on each side of the limit of 30, so it comes back
// unchanged as types 2 and 3. The payout tests rely on this order: index 0 is the tier that leaves
// the balance alone, index 1 the one that takes 30 yuan off it.
constexpr const char* kMixedTiers =
    R"([{"type":2,"amount":0.3,"isComplete":false,"desc":"small"},
        {"type":3,"amount":30,"isComplete":false,"desc":"thirty"}])";

// One request as the peer decoded it.
struct Sent {
    std::string path;
    // Stays null when the request was not valid base64, and is a discarded value when the decoded
    // text was not JSON. Neither is an object, so is_object() tells both from a proper request.
    nlohmann::json body;
};

// Tiers as (type, amount, complete) for comparisons.
using TierView = std::vector<std::tuple<int, float, bool>>;
// Leaves the description out, so a test compares just what decides how a tier behaves. The amounts
// are compared exactly, which is why the expected values are written as float literals such as
// 0.3f.
TierView view(const std::vector<TixianConfigActivity>& tiers) {
    TierView v;
    for (const auto& t : tiers)
        v.emplace_back(t.type, t.amount, t.isComplete);
    return v;
}
// Besides being an expected result, this value steers the configuration test, which compares a
// case's expected tiers with it to know whether history should be there.
const TierView kBuiltInTiers{{3, 30.0f, false}, {3, 50.0f, false}, {3, 100.0f, false}};

// Fixture that runs HongbaoData against a local server. A request is recorded in `sent` and
// answered from `queued`, or from `fallback` when nothing is queued for its path. By the time a
// Send call returns its answer has been handled, so tests check results on the next line and read
// the traffic with takeSent().
class HongbaoDataTest : public testsupport::CashFixture {
protected:
    // The order matters. The player is read before the three flags are cleared, because that read
    // sets them. The fallback answers are in place before HongbaoData::Init(), and the network
    // time comes last, as requests go out only while it is known.
    void SetUp() override {
        CashFixture::SetUp();
        // An empty result means the text was accepted; otherwise it holds the message shown by the
        // assertion. The strings loader below follows the same pattern.
        auto configError = DataConfig::LoadConfigsFromText(kKwib, "kwib-fixture");
        ASSERT_FALSE(configError) << configError->message;
        ASSERT_FALSE(GameStrings::LoadFromText(kStrings, "strings-fixture"));
        // Start-up reads the player before any request, which marks the three events owed; each
        // test then says which events it owes.
        (void)PlayerData::me();
        HongbaoData::isNewUserForEvent_GetCashSwitch = false;
        HongbaoData::isNewUserForEvent_OpenTixianUI = false;
        HongbaoData::isNewUserForEvent_GetTixianSwitch = false;
        // The handler copies the pointer `path`. It points to a constant that lives as long as the
        // program, whereas a reference to the loop variable would be dangling by the time a
        // request arrives.
        for (const char* path : {kAmountPath, kEventPath, kConfigPath, kPayoutPath})
            server.on("POST", path, [this, path](const LoopbackRequest& req) { return serve(path, req); });
        ASSERT_TRUE(server.start()) << server.error();
        // The address is asked for once the server has started, and requests to the production
        // server then end up at the loopback peer. The help host is different on purpose: it only
        // appears in the built-in help address, so a mix-up of the two settings would show.
        GameSettings::current().cashServerProduction = server.url("");
        GameSettings::current().helpPageHost = "http://help.test";
        fallback[kAmountPath] = amountAnswer(0, 0);
        fallback[kEventPath] = eventAnswer();
        fallback[kConfigPath] = configAnswer(kMixedTiers);
        fallback[kPayoutPath] = payoutAnswer(0, "paid", "[]");
        HongbaoData::Init();
        GameCtrl::hasDetectDateTime = true;
    }
    // The server has to stop before the base class takes its state down, since its handlers use
    // this fixture. Members are destroyed in reverse order, which would remove the answers and the
    // mutex before `server` itself.
    void TearDown() override {
        server.stop();
        CashFixture::TearDown();
    }

    // Records the request first and picks the answer second, so refused and broken exchanges are
    // seen by takeSent() too. The lock covers both steps, which keeps the order of the records in
    // line with the order in which queued answers are used up.
    LoopbackReply serve(const std::string& path, const LoopbackRequest& req) {
        std::lock_guard<std::mutex> lock(mutex);
        Sent s{path, nullptr};
        // A body that cannot be decoded is kept as null instead of failing here; the check in the
        // test then reports it. The last argument of parse() turns exceptions off, as a throw
        // would leave through the server's handler.
        if (auto decoded = engine::Crypto::base64Decode(req.body))
            s.body = nlohmann::json::parse(*decoded, nullptr, false);
        sent.push_back(std::move(s));
        // The lookup creates an empty queue for a path on its first request, so a path needs no
        // entry beforehand.
        auto& queue = queued[path];
        if (!queue.empty()) {
            LoopbackReply reply = queue.front();
            queue.pop_front();
            return reply;
        }
        return fallback[path];
    }
    // The next answers of `path`, before the fallback.
    void queue(const std::string& path, std::vector<LoopbackReply> replies) {
        // Adds behind whatever is still waiting. An answer that a case leaves unused would go to
        // the next request of that path, so a case in a loop must queue no more than it consumes.
        std::lock_guard<std::mutex> lock(mutex);
        for (auto& r : replies)
            queued[path].push_back(std::move(r));
    }
    void answerAlways(const std::string& path, LoopbackReply reply) {
        std::lock_guard<std::mutex> lock(mutex);
        fallback[path] = std::move(reply);
    }
    // Hands over the record and leaves it empty, so each check sees the requests since the
    // previous call. Tests also call it to drop the traffic of their own preparation.
    std::vector<Sent> takeSent() {
        std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(sent, {});
    }
    static std::vector<std::string> paths(const std::vector<Sent>& s) {
        std::vector<std::string> p;
        for (const auto& one : s)
            p.push_back(one.path);
        return p;
    }
    // The events among the requests, as "id=value".
    static std::vector<std::string> events(const std::vector<Sent>& s) {
        // Keeps the order of posting and repeats. A missing field shows up as "?", which makes a
        // wrong request readable in the failure message instead of dropping it.
        std::vector<std::string> e;
        for (const auto& one : s)
            if (one.path == kEventPath && one.body.is_object())
                e.push_back(one.body.value("eventId", "?") + "=" + one.body.value("eventValue", "?"));
        return e;
    }

    // Sets the balance without any request going out (no network time meanwhile).
    static void setBalance(float cash, int maxBalance, int videoNums = 0) {
        // Every setter that changes a value asks for a balance report, and the report is held back
        // while the network time is unknown. The old flag is put back afterwards, so the helper
        // also works in tests that run without a time. Cash is in yuan, the limit in fen:
        // setBalance(35.0f, 5000) is 35 yuan under a limit of 50.
        const bool had = std::exchange(GameCtrl::hasDetectDateTime, false);
        PlayerCashPoint& cp = PlayerCashPoint::inst();
        cp.set_maxBalance(maxBalance);
        cp.set_cash(cash);
        cp.set_videoNums(videoNums);
        GameCtrl::hasDetectDateTime = had;
    }
    static void setAllEventsOwed() {
        HongbaoData::isNewUserForEvent_GetCashSwitch = true;
        HongbaoData::isNewUserForEvent_OpenTixianUI = true;
        HongbaoData::isNewUserForEvent_GetTixianSwitch = true;
    }

    tests::LoopbackHttpServer server;
    // Covers `sent`, `queued` and `fallback`, which the server's handler and the test body both
    // use. The helpers lock it themselves and it is not recursive, so code that holds it must not
    // call them.
    std::mutex mutex;
    std::vector<Sent> sent;
    std::map<std::string, std::deque<LoopbackReply>> queued;
    std::map<std::string, LoopbackReply> fallback;
};

// --- configuration ---

TEST_F(HongbaoDataTest, ConfigurationAnswersAreStoredWithTiersOfThirtyAndMoreAsCashTiers) {
    struct Case {
        const char* name;
        const char* tiers;
        TierView stored;
        const char* retValue; // the "withdrawRetValue" posted
        const char* descUrl;
    };
    // From 30 on the amount decides: server types 2, 4 and 1 at 30, 50 and 100 are all stored as
    // 3, while 0.3 keeps type 2 and 29.99 keeps type 0. The posted value is "1" for a list with
    // tiers and "0" for an empty one, which still counts as a success.
    const Case cases[] = {
        {"server types kept below 30, raised to 3 from 30",
         R"([{"type":2,"amount":0.3},{"type":2,"amount":30},{"type":4,"amount":50,"isComplete":true},
             {"type":1,"amount":100},{"type":0,"amount":29.99}])",
         {{2, 0.3f, false}, {3, 30.0f, false}, {3, 50.0f, true}, {3, 100.0f, false}, {0, 29.99f, false}},
         "1",
         "http://peer.test/help"},
        {"an empty list installs the built-in tiers and their help page", "[]", kBuiltInTiers, "0",
         "http://help.test/tx/txsm.html?appid=a1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Owed again for each case, because the server takes the event in the first one. Without
        // this line the second case would post no event.
        HongbaoData::isNewUserForEvent_GetTixianSwitch = true;
        const std::string history = R"([{"date":"2024-01-02","amount":"0.3","desc":"done"}])";
        queue(kConfigPath, {configAnswer(c.tiers, history)});
        std::vector<bool> results;
        HongbaoData::SendTixianConfigRequest([&](bool ok) { results.push_back(ok); });

        EXPECT_EQ(results, std::vector<bool>{true});
        EXPECT_EQ(view(HongbaoData::tixianConfigs), c.stored);
        EXPECT_EQ(HongbaoData::descUrl, c.descUrl);
        if (c.stored == kBuiltInTiers) {
            EXPECT_TRUE(HongbaoData::tixianRecords.empty()) << "the built-in tiers come without history";
        } else {
            ASSERT_EQ(HongbaoData::tixianRecords.size(), 1u);
            EXPECT_EQ(HongbaoData::tixianRecords[0].date, "2024-01-02");
        }
        const std::vector<Sent> s = takeSent();
        // The event comes second because its value is known only after the configuration answer
        // has been read.
        EXPECT_EQ(paths(s), (std::vector<std::string>{kConfigPath, kEventPath}));
        EXPECT_EQ(events(s), std::vector<std::string>{std::string("withdrawRetValue=") + c.retValue});
        EXPECT_FALSE(HongbaoData::isNewUserForEvent_GetTixianSwitch) << "cleared once the server took it";
        EXPECT_FALSE(HongbaoData::callbackDone_SendTixianConfig);
    }
}

TEST_F(HongbaoDataTest, PlayerAsksAsNewUserUntilAConfigurationSucceeded) {
    // Each request signs the flag it sends: "true" in lower case for a new player.
    queue(kConfigPath, {json(R"({"error":7})"), configAnswer(kMixedTiers), configAnswer(kMixedTiers)});
    // The flags stay clear in this test, so no tier event is due, and a null callback must be
    // accepted. The three answers are error 7, good, good: the second request still says "new"
    // because the first failed, and the third is the first one sent after a success.
    for (int i = 0; i < 3; ++i)
        HongbaoData::SendTixianConfigRequest(nullptr);
    std::vector<bool> flags;
    for (const Sent& s : takeSent()) {
        if (s.path != kConfigPath)
            continue;
        // at() and get<bool>() throw when the flag is missing or is sent as text, so the test also
        // fixes its JSON type. The signature below nevertheless uses the word "true" or "false".
        const bool isNew = s.body.at("isNewUser").get<bool>();
        flags.push_back(isNew);
        EXPECT_EQ(s.body.at("sign"),
                  engine::Crypto::md5Hex(std::string(kIdentity) + (isNew ? "true" : "false") + "kvmt4938"));
    }
    EXPECT_EQ(flags, (std::vector<bool>{true, true, false})) << "a failed request leaves the player new";
    EXPECT_FALSE(PlayerData::me().isNewPlayerForHongbao);
}

TEST_F(HongbaoDataTest, FailedConfigurationInstallsTheBuiltInTiersAndPostsTwo) {
    struct Case {
        const char* name;
        LoopbackReply reply;
    };
    // Each case fails at a different step: the error code, the signature, the missing data, the
    // parser and the HTTP status. All of them must end in the same fallback. The first two carry
    // usable tiers, which must not be stored.
    const Case cases[] = {
        {"server error with a valid signature", configAnswer(kMixedTiers, "[]", "http://peer.test/help", 3)},
        {"tampered timestamp", configAnswer(kMixedTiers, "[]", "http://peer.test/help", 0, false)},
        {"no data", json(R"({"error":0,"msg":"x"})")},
        {"broken JSON", json(R"({"error":0,"data":{)")},
        {"HTTP error", json("oops", 500)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        // Old values are planted in the tiers, the history and the help address, so the checks
        // prove that the fallback replaces all three and does not just fill empty ones.
        HongbaoData::tixianConfigs = {TixianConfigActivity{}};
        HongbaoData::tixianRecords = {TixianHistory{"old", "1", ""}};
        HongbaoData::descUrl = "stale";
        HongbaoData::isNewUserForEvent_GetTixianSwitch = true;
        queue(kConfigPath, {c.reply});
        std::vector<bool> results;
        HongbaoData::SendTixianConfigRequest([&](bool ok) { results.push_back(ok); });

        // The caller is told false although usable tiers are now installed. A direct call of
        // sendTixianConfigLocal reports true for the same tiers.
        EXPECT_EQ(results, std::vector<bool>{false});
        EXPECT_EQ(view(HongbaoData::tixianConfigs), kBuiltInTiers);
        EXPECT_TRUE(HongbaoData::tixianRecords.empty());
        EXPECT_EQ(HongbaoData::descUrl, "http://help.test/tx/txsm.html?appid=a1");
        EXPECT_TRUE(logged("请求提现配置数据失败"));
        EXPECT_EQ(events(takeSent()), std::vector<std::string>{"withdrawRetValue=2"});
        // Installing the built-in tiers does not count as a configuration from the server, so the
        // next request introduces the player as new again.
        EXPECT_TRUE(PlayerData::me().isNewPlayerForHongbao);
        // With the built-in tiers and no server limit the balance cannot reach a tier.
        EXPECT_LT(PlayerCashPoint::inst().getMaxCashTotal(), HongbaoData::GetSpecialHongbaoConf());
    }
}

TEST_F(HongbaoDataTest, BuiltInHelpPageCarriesTheAppIdAsOneQueryValue) {
    struct Case {
        const char* appId;
        const char* url;
    };
    // The characters that would end or split a query value are percent-encoded: & becomes %26, =
    // becomes %3D and # becomes %23. Unencoded, the second id would add a parameter of its own and
    // cut the rest off as a fragment.
    const Case cases[] = {
        {"a1", "http://help.test/tx/txsm.html?appid=a1"},
        {"x&admin=1#frag", "http://help.test/tx/txsm.html?appid=x%26admin%3D1%23frag"},
        {"", "http://help.test/tx/txsm.html?appid="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appId);
        Qs::DesktopSdk::Config config;
        config.appId = c.appId;
        Qs::DesktopSdk::Configure(config);
        std::vector<bool> results;
        HongbaoData::sendTixianConfigLocal([&](bool ok) { results.push_back(ok); });
        EXPECT_EQ(results, std::vector<bool>{true});
        EXPECT_EQ(HongbaoData::descUrl, c.url);
    }
    EXPECT_TRUE(takeSent().empty()) << "the built-in tiers need no server";
}

// --- balance report ---

TEST_F(HongbaoDataTest, BalanceReportAppliesTheServerLimit) {
    struct Case {
        const char* name;
        float cash;
        int maxBalance;
        int videos;
        LoopbackReply answer;
        // The balance as it was before the answer, in fen. It differs from the stored amount when
        // the new limit clamps the balance: 55 yuan is sent as 5500, then the limit of 3000 brings
        // it down to 29.6 yuan, stored as 2960.
        int sentFen;
        int maxAfter;
        float cashAfter;
        int storedFenAfter; // "cashpoint_cash"
    };
    const Case cases[] = {
        {"a limit arrives, the balance fits", 20.0f, 0, 3, amountAnswer(2000, 5000), 2000, 5000, 20.0f, 2000},
        {"the server keeps less: clamped to the new caps and saved", 55.0f, 6000, 1, amountAnswer(3000, 3000),
         5500, 3000, 29.6f, 2960},
        {"no limit from the server", 10.5f, 0, 0, amountAnswer(1050, 0), 1050, 0, 10.5f, 1050},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One successful report ends reporting for the run, so every case starts a new run. Init()
        // is needed again after the reset, and the balance is set without traffic so that the
        // explicit call below makes the single request.
        HongbaoData::Reset();
        HongbaoData::Init();
        GameCtrl::hasDetectDateTime = true;
        setBalance(c.cash, c.maxBalance, c.videos);
        queue(kAmountPath, {c.answer});
        HongbaoData::SendAmountToServer();

        const std::vector<Sent> s = takeSent();
        ASSERT_EQ(paths(s), std::vector<std::string>{kAmountPath});
        EXPECT_EQ(s[0].body.at("redBalance"), c.sentFen);
        EXPECT_EQ(s[0].body.at("videoNums"), c.videos);
        PlayerCashPoint& cp = PlayerCashPoint::inst();
        EXPECT_EQ(cp.maxBalance(), c.maxAfter);
        EXPECT_NEAR(cp.cash(), c.cashAfter, 1e-4);
        // The store is checked beside the live object, because a clamped balance that was not
        // saved would come back at the next start.
        EXPECT_EQ(GameData::GetInt("cashpoint_cash"), c.storedFenAfter);
        EXPECT_EQ(GameData::GetInt("cashpoint_maxBalance"), c.maxAfter);
        EXPECT_TRUE(HongbaoData::haveSendAmount);
    }
}

TEST_F(HongbaoDataTest, BalanceIsReportedUntilOneReportSucceededThenNeverAgain) {
    setBalance(12.0f, 4000);
    PlayerCashPoint& cp = PlayerCashPoint::inst();
    // Refused, tampered limit, broken: each leaves the limit and the balance as they were.
    queue(kAmountPath, {amountAnswer(1200, 9000, 5), amountAnswer(1200, 900000, 0, 9000), json("{")});
    cp.set_cash(13.0f); // each setter that changes a value asks for a report
    // One setter per queued answer: cash gets error 5, the points get the limit with the wrong
    // signature, and the video count gets the broken text. The three requests also show that a
    // failure does not stop later reports.
    cp.set_amount(1000);
    cp.set_videoNums(1);
    EXPECT_EQ(paths(takeSent()), std::vector<std::string>(3, kAmountPath));
    EXPECT_EQ(cp.maxBalance(), 4000);
    EXPECT_NEAR(cp.cash(), 13.0f, 1e-4);
    EXPECT_FALSE(HongbaoData::haveSendAmount);

    // Queued before the unchanged setter on purpose: a report from that setter would use up this
    // answer. In the expected 1301, 1300 fen are the 13 yuan and the last fen is the 1000 points.
    queue(kAmountPath, {amountAnswer(1301, 9000)});
    cp.set_cash(13.0f); // unchanged: no report
    EXPECT_TRUE(takeSent().empty());
    HongbaoData::SendAmountToServer();
    const std::vector<Sent> s = takeSent();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].body.at("redBalance"), 1301) << "13 yuan and 1000 points, in fen";
    EXPECT_EQ(cp.maxBalance(), 9000);
    EXPECT_TRUE(HongbaoData::haveSendAmount);

    // All three values really change here, so each setter would report if the earlier success did
    // not hold it back. The direct call is held back in the same way.
    cp.set_cash(20.0f);
    cp.set_amount(2000);
    cp.set_videoNums(2);
    HongbaoData::SendAmountToServer();
    EXPECT_TRUE(takeSent().empty()) << "at most one successful report per run";
}

// --- events ---

TEST_F(HongbaoDataTest, EveryEventFormPostsItsNameAndValue) {
    struct Case {
        const char* name;
        std::function<void(HongbaoData::Callback)> send;
        const char* posted;
    };
    // The last two cases expect "0" because the test has not loaded any tiers and the cash layer
    // is off at this point. The second half of the test repeats them with both conditions turned
    // round.
    const Case cases[] = {
        {"reach goal", [](auto done) { HongbaoData::SendReachGoalEventRequest(done); }, "reachGoal="},
        {"login ok", [](auto done) { HongbaoData::SendWxLoginEventRequest(true, done); }, "wxLogin=success"},
        {"login failed", [](auto done) { HongbaoData::SendWxLoginEventRequest(false, done); },
         "wxLogin=fail"},
        {"tier answer", [](auto done) { HongbaoData::SendGetTixianSwitchEventRequest("2", done); },
         "withdrawRetValue=2"},
        {"window without tiers", [](auto done) { HongbaoData::SendOpenTixianUIEventRequest(done); },
         "withdrawUseValue=0"},
        {"cash switch off",
         [](auto done) {
             // This request takes no callback, so the case calls `done` itself to meet the common
             // check that it ran once.
             HongbaoData::SendGetCashSwitchEventRequest();
             done();
         },
         "cashUseValue=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three of the forms post only while their event is owed, and a taken event clears its
        // flag. Setting all flags for every case keeps the cases independent of their order.
        setAllEventsOwed();
        int done = 0;
        c.send([&] { ++done; });
        const std::vector<Sent> s = takeSent();
        EXPECT_EQ(events(s), std::vector<std::string>{c.posted});
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(s[0].body.at("sign"),
                  engine::Crypto::md5Hex(std::string(kIdentity) + s[0].body.at("eventId").get<std::string>() +
                                         s[0].body.at("eventValue").get<std::string>() + "kvmt4938"));
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(HongbaoData::callbackDone_SendEvent);
    }

    // With the layer on and tiers known the owed events say "1".
    setAllEventsOwed();
    PlayerCashPoint::isEnabled = true;
    // Installs tiers without any request. The list expected below also shows that this posts no
    // withdrawRetValue, although that event is owed.
    HongbaoData::sendTixianConfigLocal(nullptr);
    HongbaoData::SendGetCashSwitchEventRequest();
    HongbaoData::SendOpenTixianUIEventRequest(nullptr);
    EXPECT_EQ(events(takeSent()), (std::vector<std::string>{"cashUseValue=1", "withdrawUseValue=1"}));
}

TEST_F(HongbaoDataTest, OwedEventsAreClearedOnlyWhenTheServerTookThem) {
    struct Case {
        const char* name;
        // Points to the static flag itself, so one loop can set and read a different flag for each
        // event.
        bool* flag;
        bool hasCallback;
        std::function<void(HongbaoData::Callback)> send;
    };
    const Case cases[] = {
        {"cashUseValue", &HongbaoData::isNewUserForEvent_GetCashSwitch, false,
         [](auto) { HongbaoData::SendGetCashSwitchEventRequest(); }},
        {"withdrawRetValue", &HongbaoData::isNewUserForEvent_GetTixianSwitch, true,
         [](auto done) { HongbaoData::SendGetTixianSwitchEventRequest("1", done); }},
        {"withdrawUseValue", &HongbaoData::isNewUserForEvent_OpenTixianUI, true,
         [](auto done) { HongbaoData::SendOpenTixianUIEventRequest(done); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        *c.flag = true;
        int done = 0;
        const auto count = [&] { ++done; };

        // Without a network time nothing goes out, the caller goes on, the event stays owed.
        GameCtrl::hasDetectDateTime = false;
        // With no network time the callback runs at once, so a window waiting for it is not stuck.
        // The flag must survive, as the server has not seen the event.
        c.send(count);
        GameCtrl::hasDetectDateTime = true;
        EXPECT_TRUE(takeSent().empty());
        EXPECT_TRUE(*c.flag);
        EXPECT_TRUE(logged("请检查网络"));

        // Refused by the server: logged, still owed, posted again at the next occasion.
        queue(kEventPath, {eventAnswer(9)});
        c.send(count);
        EXPECT_TRUE(logged("发送事件请求数据失败"));
        EXPECT_TRUE(*c.flag);
        // The single refusal is used up, so this post gets the fallback answer with error 0 and is
        // taken. Together with the refused one that makes the two events counted below.
        c.send(count);
        EXPECT_FALSE(*c.flag);
        EXPECT_EQ(events(takeSent()).size(), 2u);

        // Taken once: never posted again this run; the caller still goes on.
        c.send(count);
        c.send(count);
        EXPECT_TRUE(takeSent().empty());
        EXPECT_FALSE(*c.flag);
        // At once without time, not for the refusal, once taken, and twice when not owed.
        EXPECT_EQ(done, c.hasCallback ? 4 : 0);
    }
}

TEST_F(HongbaoDataTest, EventCallbackRunsOnlyWhenTheServerTookTheEvent) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        int calls;
    };
    const Case cases[] = {
        {"taken", eventAnswer(0), 1},
        {"refused", eventAnswer(2), 0},
        {"broken answer", json("[1,"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        queue(kEventPath, {c.reply});
        int calls = 0;
        // This event has no owed flag and is posted on each call. A refusal or an unreadable
        // answer keeps the callback from running, unlike a missing network time, where the caller
        // goes on at once.
        HongbaoData::SendReachGoalEventRequest([&] { ++calls; });
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(logged("发送事件请求数据失败"), c.calls == 0);
        EXPECT_FALSE(HongbaoData::callbackDone_SendEvent) << "the slot is cleared either way";
    }
}

// --- payouts ---

class HongbaoPayoutTest : public HongbaoDataTest {
protected:
    // Starts each payout test with 35 yuan under a limit of 5000 fen and the two default tiers,
    // enough for one payout of 30. The assertion fixes the tier positions the tests use as
    // indexes, and takeSent() drops the configuration request so that the tests see payout traffic
    // alone.
    void SetUp() override {
        HongbaoDataTest::SetUp();
        setBalance(35.0f, 5000);
        HongbaoData::SendTixianConfigRequest(nullptr);
        ASSERT_EQ(view(HongbaoData::tixianConfigs), (TierView{{2, 0.3f, false}, {3, 30.0f, false}}));
        takeSent();
        user.openid = "o1";
        user.accesstoken = "t1";
    }
    // Collects every call, so a missing call and a doubled one both show as a wrong list. The
    // callback holds a pointer to this object, which therefore has to stay in place until the
    // request has been answered.
    struct Result {
        std::vector<std::pair<bool, std::string>> calls;
        HongbaoData::ResultCallback callback() {
            return [this](bool ok, const std::string& msg) { calls.emplace_back(ok, msg); };
        }
    };
    WechatUserInfo user;
};

TEST_F(HongbaoPayoutTest, PaidTierIsCompleteHistoryReplacedAndOnlyCashTiersTouchTheBalance) {
    struct Case {
        const char* name;
        size_t tier;
        bool passCopy; // the window passes a copy instead of the list's entry
        const char* amountText;
        float cashAfter;
        int maxBalanceAfter;
    };
    // The cases build on each other: the first leaves the 35 yuan alone, the second takes 30 off
    // and leaves 5. They share one balance and one list of tiers, so their order cannot be changed
    // without new expected values.
    const Case cases[] = {
        {"type 2: paid by the server", 0, false, "0.3", 35.0f, 5000},
        {"type 3: 30 yuan off the balance, limit cleared", 1, true, "30", 5.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string history =
            fmt::format(R"([{{"date":"today","amount":"{}","desc":"paid"}}])", c.amountText);
        queue(kPayoutPath, {payoutAnswer(0, "ok-msg", history)});
        Result r;
        const TixianConfigActivity copy = HongbaoData::tixianConfigs[c.tier];
        // Both arms are lvalues, so the condition yields the list's own entry or the local copy
        // and makes no temporary. With the copy, the payout still has to mark the matching entry
        // of the list as complete.
        HongbaoData::SendTixianToServer(&user, c.passCopy ? copy : HongbaoData::tixianConfigs[c.tier],
                                        r.callback());

        EXPECT_EQ(r.calls, (std::vector<std::pair<bool, std::string>>{{true, "ok-msg"}}));
        EXPECT_TRUE(HongbaoData::tixianConfigs[c.tier].isComplete);
        // Still one record after the second payout: the history from the answer replaces the
        // stored one and is not appended to it.
        ASSERT_EQ(HongbaoData::tixianRecords.size(), 1u);
        EXPECT_EQ(HongbaoData::tixianRecords[0].amount, c.amountText);
        PlayerCashPoint& cp = PlayerCashPoint::inst();
        EXPECT_NEAR(cp.cashTotal(), c.cashAfter, 1e-3);
        EXPECT_EQ(cp.maxBalance(), c.maxBalanceAfter);
        const std::vector<Sent> s = takeSent();
        ASSERT_EQ(paths(s), std::vector<std::string>{kPayoutPath});
        EXPECT_EQ(s[0].body.at("amount"), c.amountText);
        EXPECT_EQ(s[0].body.at("type"), HongbaoData::tixianConfigs[c.tier].type);
        EXPECT_EQ(s[0].body.at("openid"), "o1");
        EXPECT_EQ(s[0].body.at("accessToken"), "t1");
        EXPECT_FALSE(HongbaoData::callbackDone_SendTixian);
        EXPECT_FALSE(HongbaoData::tixianConf.has_value());
    }
    // Both tiers are complete by now, so no open cash tier is left and the query gives zero.
    EXPECT_EQ(HongbaoData::GetSpecialHongbaoConfNotComplete(), 0.0f);
}

TEST_F(HongbaoPayoutTest, FailedPayoutChangesNothing) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        const char* msg;
    };
    // A readable refusal passes the server's message on, while an unreadable answer or an HTTP
    // error gives an empty one. The refusal brings a history of its own, which must not replace
    // the record planted below.
    const Case cases[] = {
        {"refused by the server",
         payoutAnswer(4, "already paid", R"([{"date":"x","amount":"30","desc":""}])"), "already paid"},
        {"broken answer", json(R"({"error":0,"withdrawHistory":{)"), ""},
        {"HTTP error", json("", 502), ""},
    };
    HongbaoData::tixianRecords = {TixianHistory{"before", "1", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        queue(kPayoutPath, {c.reply});
        Result r;
        // Uses the 30 yuan tier, the one whose success would change the balance and the limit, so
        // an early deduction would be noticed.
        HongbaoData::SendTixianToServer(&user, HongbaoData::tixianConfigs[1], r.callback());
        EXPECT_EQ(r.calls, (std::vector<std::pair<bool, std::string>>{{false, c.msg}}));
        EXPECT_FALSE(HongbaoData::tixianConfigs[1].isComplete);
        ASSERT_EQ(HongbaoData::tixianRecords.size(), 1u);
        EXPECT_EQ(HongbaoData::tixianRecords[0].date, "before");
        EXPECT_NEAR(PlayerCashPoint::inst().cashTotal(), 35.0f, 1e-3);
        EXPECT_EQ(PlayerCashPoint::inst().maxBalance(), 5000);
    }
}

TEST_F(HongbaoPayoutTest, WithoutUserOrNetworkTimeNothingIsSent) {
    // Each half lacks one condition: first the user with the time known, then the time with a
    // valid user. The two texts from the fixture's strings tell which check answered.
    Result noUser;
    HongbaoData::SendTixianToServer(nullptr, HongbaoData::tixianConfigs[1], noUser.callback());
    EXPECT_EQ(noUser.calls, (std::vector<std::pair<bool, std::string>>{{false, "NEED-LOGIN"}}));

    GameCtrl::hasDetectDateTime = false;
    Result noTime;
    HongbaoData::SendTixianToServer(&user, HongbaoData::tixianConfigs[1], noTime.callback());
    EXPECT_EQ(noTime.calls, (std::vector<std::pair<bool, std::string>>{{false, "NO-NETWORK"}}));

    EXPECT_TRUE(takeSent().empty());
    EXPECT_FALSE(HongbaoData::tixianConfigs[1].isComplete);
    EXPECT_NEAR(PlayerCashPoint::inst().cashTotal(), 35.0f, 1e-3);
}

// --- no network time, throwing callbacks, queries ---

TEST_F(HongbaoDataTest, NoNetworkTimeSendsNothingAndTipsWhereTheCallerWaits) {
    setAllEventsOwed();
    setBalance(3.0f, 0);
    GameCtrl::hasDetectDateTime = false;
    std::vector<std::string> tips;
    // The tip function is static and refers to a local vector, so it has to be cleared before the
    // test ends; the second half of the test does that.
    HongbaoData::showTip = [&](const std::string& text) { tips.push_back(text); };

    std::vector<std::string> done;
    HongbaoData::SendAmountToServer();
    PlayerCashPoint::inst().set_cash(4.0f);
    HongbaoData::SendReachGoalEventRequest([&] { done.push_back("event"); });
    HongbaoData::SendTixianConfigRequest(
        [&](bool ok) { done.push_back(ok ? "config ok" : "config failed"); });
    HongbaoData::SendGetCashSwitchEventRequest();

    EXPECT_TRUE(takeSent().empty());
    EXPECT_EQ(done, (std::vector<std::string>{"event", "config failed"}));
    // The tips come from the reach-goal event, the configuration and the cash switch event. The
    // direct balance report and the one caused by set_cash stay silent, since nobody waits for
    // them.
    EXPECT_EQ(tips, std::vector<std::string>(3, "请检查网络"));
    EXPECT_TRUE(HongbaoData::tixianConfigs.empty()) << "no answer, no fallback";
    EXPECT_FALSE(HongbaoData::haveSendAmount);
    EXPECT_TRUE(HongbaoData::isNewUserForEvent_GetCashSwitch);

    // Without a tips window the tip is logged.
    HongbaoData::showTip = nullptr;
    clearLog();
    HongbaoData::SendWxLoginEventRequest(true, nullptr);
    EXPECT_TRUE(logged("请检查网络"));
}

TEST_F(HongbaoDataTest, ThrowingCallbacksNeitherEscapeNorCountAnAnswerTwice) {
    HongbaoData::isNewUserForEvent_GetTixianSwitch = true;
    int configCalls = 0;
    // The callback throws after the tiers were stored. If that exception were treated like a
    // failed answer, the built-in tiers would replace the server's and the callback would run a
    // second time with false.
    EXPECT_NO_THROW(HongbaoData::SendTixianConfigRequest([&](bool) {
        ++configCalls;
        throw std::runtime_error("window gone");
    }));
    EXPECT_EQ(configCalls, 1);
    EXPECT_EQ(view(HongbaoData::tixianConfigs), (TierView{{2, 0.3f, false}, {3, 30.0f, false}}))
        << "the server's tiers stay; no fallback after a success";
    EXPECT_EQ(events(takeSent()), std::vector<std::string>{"withdrawRetValue=1"});
    EXPECT_TRUE(logged("window gone"));

    setBalance(35.0f, 5000);
    WechatUserInfo user;
    user.openid = "o1";
    user.accesstoken = "t1";
    int payoutCalls = 0;
    EXPECT_NO_THROW(
        HongbaoData::SendTixianToServer(&user, HongbaoData::tixianConfigs[1], [&](bool ok, auto&) {
            ++payoutCalls;
            EXPECT_TRUE(ok);
            throw std::runtime_error("label gone");
        }));
    EXPECT_EQ(payoutCalls, 1);
    EXPECT_NEAR(PlayerCashPoint::inst().cashTotal(), 5.0f, 1e-3) << "taken off once";

    int eventCalls = 0;
    EXPECT_NO_THROW(HongbaoData::SendReachGoalEventRequest([&] {
        ++eventCalls;
        // An int is not a std::exception, so this gets through unless the call site catches
        // everything.
        throw 42;
    }));
    EXPECT_EQ(eventCalls, 1);
    EXPECT_EQ(paths(takeSent()), (std::vector<std::string>{kPayoutPath, kEventPath}));

    // The tip function is another foreign callback. Without a network time the request calls it
    // before anything is sent, on a different way through the code than the answer callbacks
    // above.
    HongbaoData::showTip = [](const std::string&) { throw std::runtime_error("tip gone"); };
    GameCtrl::hasDetectDateTime = false;
    EXPECT_NO_THROW(HongbaoData::SendTixianConfigRequest(nullptr));
}

TEST_F(HongbaoDataTest, SpecialPacketAmountIsTheFirstCashTier) {
    auto tier = [](int type, float amount, bool complete) {
        TixianConfigActivity t;
        t.type = type;
        t.amount = amount;
        t.isComplete = complete;
        return t;
    };
    struct Case {
        const char* name;
        std::vector<TixianConfigActivity> tiers;
        float special;
        float notComplete;
    };
    // Type 3 and above counts as a cash tier. In the "first complete" case the first query gives
    // 30 whether or not it is paid; the second skips the paid 30 and the 40 of type 2 and gives
    // 50. With nothing suitable both give 0.
    const std::vector<Case> cases{
        {"none", {}, 0.0f, 0.0f},
        {"only server tiers", {tier(2, 0.3f, false), tier(1, 5.0f, false)}, 0.0f, 0.0f},
        {"first cash tier",
         {tier(2, 0.3f, false), tier(3, 30.0f, false), tier(4, 50.0f, false)},
         30.0f,
         30.0f},
        {"first complete",
         {tier(3, 30.0f, true), tier(2, 40.0f, false), tier(5, 50.0f, false)},
         30.0f,
         50.0f},
        {"all complete", {tier(3, 30.0f, true), tier(3, 50.0f, true)}, 30.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HongbaoData::tixianConfigs = c.tiers;
        EXPECT_EQ(HongbaoData::GetSpecialHongbaoConf(), c.special);
        EXPECT_EQ(HongbaoData::GetSpecialHongbaoConfNotComplete(), c.notComplete);
    }
}

// --- switching the cash layer on ---

TEST_F(HongbaoDataTest, SwitchTextDecidesTheCashLayerOncePerRun) {
    struct Case {
        const char* text;
        bool on;
    };
    // A whole number above zero switches the layer on, with a plus sign or blanks around it
    // allowed. Trailing letters, a fraction and a number too large for 64 bits all mean off; the
    // last must neither wrap round nor be cut to a positive value.
    const Case cases[] = {{"1", true},
                          {"7", true},
                          {" 2 ", true},
                          {"+3", true},
                          {"0", false},
                          {"-1", false},
                          {"", false},
                          {"abc", false},
                          {"1.5", false},
                          {"1a", false},
                          {"99999999999999999999", false}};
    // A test build switches the layer on whatever the text says, so the table can only be checked
    // with this off.
    GameCtrl::isTestEnabled = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Reset() makes HongbaoData forget that the switch was read. PlayerCashPoint::isEnabled
        // belongs to another class and is cleared separately, or a case expecting "off" could see
        // the result of the one before.
        HongbaoData::Reset();
        PlayerCashPoint::isEnabled = false;
        clearLog();
        Qs::DesktopSdk::Config config;
        config.redPacketSwitch = c.text;
        Qs::DesktopSdk::Configure(config);
        int swapped = 0;
        EXPECT_EQ(HongbaoData::ReadCashSwitch([&] { ++swapped; }), c.on);
        EXPECT_EQ(PlayerCashPoint::isEnabled, c.on);
        EXPECT_EQ(swapped, c.on ? 1 : 0);
        EXPECT_TRUE(logged(std::string("GetRedPacketSwitch return ") + c.text));

        // Read once per run: a changed switch changes nothing.
        config.redPacketSwitch = c.on ? "0" : "1";
        Qs::DesktopSdk::Configure(config);
        EXPECT_EQ(HongbaoData::ReadCashSwitch([&] { ++swapped; }), c.on);
        EXPECT_EQ(swapped, c.on ? 1 : 0);
    }

    // A test build is on whatever the SDK says, and the newcomer packet is given.
    HongbaoData::Reset();
    PlayerCashPoint::isEnabled = false;
    GameCtrl::isTestEnabled = true;
    // An empty balance makes the player a newcomer, who then gets INIT_CASH when the layer is
    // switched on.
    setBalance(0.0f, 0);
    EXPECT_TRUE(HongbaoData::ReadCashSwitch(nullptr));
    EXPECT_NEAR(PlayerCashPoint::inst().cash(), PlayerCashPoint::INIT_CASH, 1e-4);
}

TEST_F(HongbaoDataTest, SequenceWaitsForNetworkTimeThenPostsTheSwitchAndReportsAfterTheConfiguration) {
    GameCtrl::isTestEnabled = false;
    Qs::DesktopSdk::Config config = {};
    // Configure() replaces the whole configuration, so the fixture's identity is given again with
    // the switch. The scripted answers are signed for exactly this identity and would be rejected
    // under another one.
    config.projectId = "p1";
    config.appId = "a1";
    config.imei = "i1";
    config.lsn = "u1";
    config.redPacketSwitch = "1";
    Qs::DesktopSdk::Configure(config);
    setAllEventsOwed();
    setBalance(6.0f, 0); // not a newcomer: no packet, so the first report is the sequence's
    GameCtrl::hasDetectDateTime = false;
    int swapped = 0;
    engine::TaskHandle task = scene().startTask(HongbaoData::RunCashSwitch([&] { ++swapped; }));

    // While the time is unknown the sequence does not even read the switch, so the swap callback
    // and the events wait as well.
    runSeconds(3.0);
    EXPECT_FALSE(HongbaoData::cashSwitchRead());
    EXPECT_TRUE(takeSent().empty());

    GameCtrl::hasDetectDateTime = true;
    runSeconds(1.1);
    EXPECT_TRUE(task.isFinished());
    EXPECT_TRUE(PlayerCashPoint::isEnabled);
    EXPECT_EQ(swapped, 1);
    const std::vector<Sent> s = takeSent();
    // Each step waits for the one before: the switch event, the configuration, the event with its
    // result, and then the balance report. The third owed event is absent because it belongs to
    // the opening of the window, which does not happen here.
    EXPECT_EQ(paths(s), (std::vector<std::string>{kEventPath, kConfigPath, kEventPath, kAmountPath}));
    EXPECT_EQ(events(s), (std::vector<std::string>{"cashUseValue=1", "withdrawRetValue=1"}));
    EXPECT_TRUE(HongbaoData::switchConfigDone());
    EXPECT_TRUE(HongbaoData::haveSendAmount);

    // A later main screen runs the task again: nothing more is sent this run.
    engine::TaskHandle again = scene().startTask(HongbaoData::RunCashSwitch([&] { ++swapped; }));
    // Six seconds is longer than the retry interval of five, so a repeated configuration request
    // would be caught.
    runSeconds(6.0);
    EXPECT_TRUE(again.isFinished());
    EXPECT_TRUE(takeSent().empty());
    EXPECT_EQ(swapped, 1);
}

TEST_F(HongbaoDataTest, FailedConfigurationIsRequestedAgainEveryFiveSeconds) {
    setAllEventsOwed();
    setBalance(6.0f, 0);
    // The three errors go to the first request, the retry after 5 s and the first request of the
    // second task. The fourth request finds the queue empty and gets the good fallback answer.
    queue(kConfigPath, {json(R"({"error":3})"), json(R"({"error":3})"), json(R"({"error":3})")});
    engine::TaskHandle task = scene().startTask(HongbaoData::RunCashSwitch(nullptr));

    auto configRequests = [&](const std::vector<Sent>& s) {
        size_t n = 0;
        for (const auto& one : s)
            n += one.path == kConfigPath ? 1 : 0;
        return n;
    };
    // No time has been run yet: the task goes through its first request as soon as it is started.
    std::vector<Sent> s = takeSent();
    EXPECT_EQ(configRequests(s), 1u);
    EXPECT_EQ(events(s), (std::vector<std::string>{"cashUseValue=1", "withdrawRetValue=2"}));
    EXPECT_EQ(view(HongbaoData::tixianConfigs), kBuiltInTiers);
    runSeconds(4.8);
    EXPECT_TRUE(takeSent().empty()) << "not before 5 s";
    // Brings the total to 5.1 s, just past the interval, after 4.8 s without a request. The two
    // steps together fix the retry at about 5 s from both sides.
    runSeconds(0.3);
    s = takeSent();
    EXPECT_EQ(paths(s), std::vector<std::string>{kConfigPath}) << "the owed \"2\" was taken the first time";

    // The main screen goes away (a battle) while the requests fail; the next one picks up.
    task.stop();
    runSeconds(10.0);
    EXPECT_TRUE(takeSent().empty());
    // A new task asks at once and does not wait for the rest of the old interval. It posts no
    // switch event again, as that was taken in the first round.
    engine::TaskHandle next = scene().startTask(HongbaoData::RunCashSwitch(nullptr));
    EXPECT_EQ(paths(takeSent()), std::vector<std::string>{kConfigPath}) << "third failure";
    runSeconds(5.1);
    // The balance report follows the first configuration that succeeds, so none was sent during
    // the three failures.
    EXPECT_EQ(paths(takeSent()), (std::vector<std::string>{kConfigPath, kAmountPath}));
    EXPECT_TRUE(next.isFinished());
    EXPECT_EQ(view(HongbaoData::tixianConfigs), (TierView{{2, 0.3f, false}, {3, 30.0f, false}}));
}

TEST_F(HongbaoDataTest, SwitchedOffLayerSendsNothing) {
    GameCtrl::isTestEnabled = false;
    Qs::DesktopSdk::Config config;
    config.redPacketSwitch = "0";
    Qs::DesktopSdk::Configure(config);
    setAllEventsOwed();
    engine::TaskHandle task = scene().startTask(HongbaoData::RunCashSwitch(nullptr));
    // Long enough for two retry intervals. A layer that is off ends the sequence without posting
    // even the owed switch event, although a direct call of SendGetCashSwitchEventRequest would
    // post "0" for it.
    runSeconds(12.0);
    EXPECT_TRUE(task.isFinished());
    EXPECT_FALSE(PlayerCashPoint::isEnabled);
    EXPECT_TRUE(takeSent().empty());
    EXPECT_TRUE(HongbaoData::tixianConfigs.empty());
}

TEST_F(HongbaoDataTest, ResetForgetsEveryStaticState) {
    setAllEventsOwed();
    HongbaoData::SendTixianConfigRequest(nullptr);
    HongbaoData::SendAmountToServer();
    HongbaoData::showTip = [](const std::string&) {};
    // The assertions make sure there is something to forget: tiers, a successful report and a
    // switch that was read. Without them the checks after the reset could pass on values that were
    // never set.
    ASSERT_TRUE(HongbaoData::ReadCashSwitch(nullptr));
    ASSERT_FALSE(HongbaoData::tixianConfigs.empty());
    ASSERT_TRUE(HongbaoData::haveSendAmount);

    // Goes through the engine's common reset and not through HongbaoData::Reset(), so it also
    // proves that the class is registered there.
    engine::StaticState::resetAll();
    EXPECT_TRUE(HongbaoData::tixianConfigs.empty());
    EXPECT_TRUE(HongbaoData::tixianRecords.empty());
    EXPECT_TRUE(HongbaoData::descUrl.empty());
    EXPECT_FALSE(HongbaoData::isNewUserForEvent_GetCashSwitch);
    EXPECT_FALSE(HongbaoData::isNewUserForEvent_OpenTixianUI);
    EXPECT_FALSE(HongbaoData::isNewUserForEvent_GetTixianSwitch);
    EXPECT_FALSE(HongbaoData::haveSendAmount);
    EXPECT_FALSE(HongbaoData::showTip);
    EXPECT_FALSE(HongbaoData::cashSwitchRead());
    EXPECT_FALSE(HongbaoData::switchConfigDone());
}

} // namespace
} // namespace Tankorb

namespace Tankorb {
namespace {

// The new-user events are owed again whenever the player is read at start, once the cash layer
// listens (HongbaoData::Init); before that, and for other announcements, they stay as they are.
class HongbaoDataOwedEventsTest : public testsupport::EngineFixture {
protected:
    // Order of the flags: cash switch, window, tier answer. Returning all three at once lets one
    // comparison show which of them differs.
    static std::vector<bool> owed() {
        return {HongbaoData::isNewUserForEvent_GetCashSwitch, HongbaoData::isNewUserForEvent_OpenTixianUI,
                HongbaoData::isNewUserForEvent_GetTixianSwitch};
    }
    static void clearOwed() {
        HongbaoData::isNewUserForEvent_GetCashSwitch = false;
        HongbaoData::isNewUserForEvent_OpenTixianUI = false;
        HongbaoData::isNewUserForEvent_GetTixianSwitch = false;
    }
};

TEST_F(HongbaoDataOwedEventsTest, ReadingThePlayerAtStartMakesAllThreeOwedOnceTheLayerListens) {
    const std::vector<bool> none(3, false), all(3, true);
    // The player is read when the model is first made (PlayerData::me, which Init calls).
    auto readAtStart = [] {
        // Destroying the model first forces a real read, since PlayerData::me() returns an
        // existing model without reading again.
        PlayerData::Destroy();
        PlayerData::Init();
    };
    readAtStart();
    EXPECT_EQ(owed(), none) << "nobody listens yet";

    HongbaoData::Init();
    // Together with the dispatch below this shows that registering does not owe the events by
    // itself and that a general player update does not either.
    HongbaoData::Init(); // a second Init changes nothing
    EventManager::GetInstance().DispatchEvent(GameEvents::PLAYER_INFO_UPDATED);
    EXPECT_EQ(owed(), none) << "only the read at start owes them";
    readAtStart();
    EXPECT_EQ(owed(), all);

    // Cleared so that the next check can tell a fresh read from flags left over; the last read
    // then shows that the listener still works after its first use.
    clearOwed();
    (void)PlayerData::me(); // no new read: nothing owed
    EXPECT_EQ(owed(), none);
    readAtStart(); // every read at start owes them again
    EXPECT_EQ(owed(), all);
}

} // namespace
} // namespace Tankorb

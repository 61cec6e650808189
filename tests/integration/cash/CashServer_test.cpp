// The local cash server on its own, spoken to in raw HTTP: what it refuses (undecodable bodies,
// mistyped fields, bad signatures, bad start files), the wire form of its signed answers, its
// payout rules, its database across a restart, and that it never writes the access token.
#include "support/CashServerProcess.h"

#include "engine/net/Crypto.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpDate.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using testsupport::CashServerOptions;
using testsupport::CashServerProcess;
using Json = nlohmann::ordered_json;

// The key goes last into the text that every request hashes, so a signature holds only when the
// server uses the same key. Tests that start the server with default options count on this one
// being in force; the test that passes its own settings file signs with another.
constexpr const char* kRequestKey = "kvmt4938";
constexpr const char* kResponseKey = "hpyg571";

// These paths also appear in the server's error texts: a body that cannot be parsed is reported as
// path, line and a colon, for example "/eventpostpoint/v1:1:".
constexpr const char* kAmount = "/diamondtotalpoint/v4";
constexpr const char* kEvent = "/eventpostpoint/v1";
constexpr const char* kConfig = "/redpackDraw/v1";
constexpr const char* kWithdraw = "/redpackwithdraw/v1";

// The identity every request here carries; the start of every signature is lsn+appid+pid+imei.
const std::string kIdentity = std::string("u1") + "a1" + "p1" + "i1";

// One answer in three views. A request that got no HTTP answer has status -1, which no expected
// status equals, and the raw text is kept so that a failed check can print what really came back.
struct Answer {
    long status = 0;
    std::string text;
    nlohmann::json body; // null when the text is not JSON
};

// The values must agree with kIdentity. The order of the members here does not matter to the
// signature, which joins lsn, appid, pid and imei by its own rule.
Json identity() {
    return Json{{"pid", "p1"}, {"lsn", "u1"}, {"appid", "a1"}, {"imei", "i1"}};
}

// Builds a balance report with the balance in fen. The numbers are signed as plain decimal text
// with nothing between them: a balance of 100 and 1 video give "u1a1p1i1" + "100" + "1" + key.
// Passing another key yields a well-formed request whose signature alone is wrong.
Json amountRequest(int redBalance, int videoNums, const std::string& key = kRequestKey) {
    Json r = identity();
    r["redBalance"] = redBalance;
    r["videoNums"] = videoNums;
    r["sign"] =
        engine::Crypto::md5Hex(kIdentity + std::to_string(redBalance) + std::to_string(videoNums) + key);
    return r;
}

// The value follows the id directly in the signed text, so an empty value, as reachGoal has, adds
// nothing and the key comes right after the id.
Json eventRequest(const std::string& id, const std::string& value, const std::string& key = kRequestKey) {
    Json r = identity();
    r["eventId"] = id;
    r["eventValue"] = value;
    r["sign"] = engine::Crypto::md5Hex(kIdentity + id + value + key);
    return r;
}

// The JSON carries a real boolean, while the signature covers the lower-case word for it. Both
// have to change together for the request to stay valid.
Json configRequest(bool isNewUser, const std::string& key = kRequestKey) {
    Json r = identity();
    r["isNewUser"] = isNewUser;
    r["sign"] = engine::Crypto::md5Hex(kIdentity + (isNewUser ? "true" : "false") + key);
    return r;
}

// The signed order is openid, token, amount, which is not the order of the members. The type and
// the package are left out of the hash, so tests can change them afterwards without spoiling the
// signature. The amount is a string in yuan and is signed exactly as written, which makes "30" and
// "30.0" different requests.
Json withdrawRequest(const std::string& amount, int type, const std::string& openid = "o1",
                     const std::string& token = "t1", const std::string& key = kRequestKey) {
    Json r = identity();
    r["amount"] = amount;
    r["openid"] = openid;
    r["accessToken"] = token;
    r["type"] = type;
    r["package"] = "org.example.tankorb";
    r["sign"] = engine::Crypto::md5Hex(kIdentity + openid + token + amount + key);
    return r;
}

// GoogleTest makes a new fixture object for each test, so no test sees another's server object.
// The server is not started in SetUp because tests need different options, and some only use its
// folder or run the program to its end.
class CashServerTest : public ::testing::Test {
protected:
    // ASSERT_TRUE returns from the function it stands in and so needs one that returns void. Here
    // it ends this helper only, with the server's own error text in the report.
    void startServer(const CashServerOptions& options = {}) {
        ASSERT_TRUE(server.start(options)) << server.error();
    }

    // Sends the body untouched, which lets a test send text that is not Base64 or not JSON.
    // Correct requests go through post(), which encodes them first.
    Answer postRaw(const std::string& path, const std::string& body,
                   const std::string& contentType = "application/json") {
        engine::HttpRequest req;
        req.method = "POST";
        req.url = server.baseUrl() + path;
        req.headers = {{"Content-Type", contentType}};
        req.body = body;
        req.timeoutMs = 5000;
        engine::HttpResponse res = http.request(req);
        Answer a;
        // A transport failure has no HTTP status of its own, so it is turned into -1 and the
        // caller's status check fails instead of reading a leftover value.
        a.status = res.ok ? res.status : -1;
        a.text = res.body;
        // With the last argument false the parser returns a discarded value instead of throwing.
        // That value is replaced by null below, so callers need only ask is_object() and can print
        // the text when it is not.
        a.body = nlohmann::json::parse(res.body, nullptr, false);
        if (a.body.is_discarded()) {
            a.body = nullptr;
        }
        return a;
    }

    // The body on the wire is the Base64 of the JSON text, although the content type still says
    // application/json.
    Answer post(const std::string& path, const Json& request) {
        return postRaw(path, engine::Crypto::base64Encode(request.dump()));
    }

    // One object can be stopped and started again, and its database stays in place between the two
    // runs; the restart test depends on that.
    CashServerProcess server;
    engine::HttpClient http;
};

// All the cases go to the same running server, so one that brought it down would also fail the
// cases after it and the valid request at the end.
TEST_F(CashServerTest, UnreadableRequestsAre400AndNeverStopTheServer) {
    startServer();
    auto b64 = [](const std::string& text) { return engine::Crypto::base64Encode(text); };
    Json noSign = amountRequest(100, 1);
    noSign.erase("sign");
    Json balanceAsText = amountRequest(100, 1);
    // The signature was made over the text "100", and the replaced member still reads as 100. What
    // is wrong is therefore the JSON type alone. The numeric withdrawal amount below is built the
    // same way.
    balanceAsText["redBalance"] = "100";
    Json balanceFraction = amountRequest(100, 1);
    balanceFraction["redBalance"] = 1.5;
    // This request is correctly signed over "-5", so the refusal must come from the range of the
    // balance and not from the signature.
    Json balanceNegative = amountRequest(-5, 1);
    Json newUserAsText = configRequest(true);
    newUserAsText["isNewUser"] = "true";
    Json typeAsText = withdrawRequest("30", 3);
    typeAsText["type"] = "3";
    Json amountAsNumber = withdrawRequest("30", 3);
    amountAsNumber["amount"] = 30;
    Json imeiMissing = eventRequest("reachGoal", "");
    imeiMissing.erase("imei");

    struct Case {
        // The part of errmsg that must be present. An empty string is found in every text, so a
        // case that uses it checks only the status and the error code.
        const char* name;
        const char* path;
        std::string body;
        std::string contentType;
        long status;
        const char* errmsgHas;
    };
    const std::vector<Case> cases{
        {"not Base64", kAmount, "%%%not base64%%%", "application/json", 400, "Base64"},
        {"Base64 with a line break", kAmount, b64(amountRequest(100, 1).dump()) + "\n", "application/json",
         400, "Base64"},
        {"empty body", kEvent, "", "application/json", 400, "/eventpostpoint/v1:1:"},
        {"broken JSON names the position", kConfig, b64("{\"pid\": \"p1\",\n  oops}"), "application/json",
         400, "/redpackDraw/v1:2:"},
        {"JSON array", kConfig, b64("[1, 2]"), "application/json", 400, "object"},
        {"missing sign", kAmount, b64(noSign.dump()), "application/json", 400, "sign"},
        {"missing imei", kEvent, b64(imeiMissing.dump()), "application/json", 400, "imei"},
        {"balance as text", kAmount, b64(balanceAsText.dump()), "application/json", 400, "redBalance"},
        {"balance with a fraction", kAmount, b64(balanceFraction.dump()), "application/json", 400,
         "redBalance"},
        {"negative balance", kAmount, b64(balanceNegative.dump()), "application/json", 400, "redBalance"},
        {"isNewUser as text", kConfig, b64(newUserAsText.dump()), "application/json", 400, "isNewUser"},
        {"type as text", kWithdraw, b64(typeAsText.dump()), "application/json", 400, "type"},
        {"amount as a number", kWithdraw, b64(amountAsNumber.dump()), "application/json", 400, "amount"},
        {"binary bytes", kWithdraw, b64(std::string("\xff\xfe\x00\x01{", 5)), "application/json", 400, ""},
        {"wrong content type", kAmount, b64(amountRequest(100, 1).dump()), "text/plain", 415, "content type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer a = postRaw(c.path, c.body, c.contentType);
        EXPECT_EQ(a.status, c.status);
        ASSERT_TRUE(a.body.is_object()) << a.text;
        // Error 1 stands for a request that could not be read. The default of 0 makes an answer
        // without the member fail the check.
        EXPECT_EQ(a.body.value("error", 0), 1);
        EXPECT_NE(a.body.value("errmsg", "").find(c.errmsgHas), std::string::npos)
            << a.body.value("errmsg", "");
    }
    EXPECT_TRUE(server.running());
    // A valid report after all the refused ones; its player must be the only one in the database
    // dump that follows.
    EXPECT_EQ(post(kAmount, amountRequest(100, 1)).body.value("error", -1), 0) << "still serving";
    const nlohmann::json state = server.dump();
    ASSERT_TRUE(state.is_object()) << server.error();
    EXPECT_EQ(state["players"].size(), 1u) << "only the valid report created a player";
    EXPECT_EQ(server.stop(), 0) << server.log();
}

// The cases are run through twice, and the passes must not be merged. All the wrong requests go
// first, while the database is still empty; the right ones may store a player, after which the
// check for no players would no longer hold.
TEST_F(CashServerTest, RequestSignedWithAnotherKeyIsRefusedAndChangesNothing) {
    startServer();
    struct Case {
        const char* name;
        const char* path;
        // A request that must fail on its signature, and a related one that must get past the
        // signature check. The two need not be the same request otherwise.
        Json wrong;
        Json right;
    };
    const std::vector<Case> cases{
        {"amount", kAmount, amountRequest(100, 1, "other"), amountRequest(100, 1)},
        {"event", kEvent, eventRequest("reachGoal", "", "other"), eventRequest("reachGoal", "")},
        {"config", kConfig, configRequest(true, "other"), configRequest(true)},
        // "True" instead of "true" in the signed text is a different signature.
        {"config signed True", kConfig,
         [] {
             // Only the signature is replaced; the member itself stays a valid JSON boolean. This
             // keeps the refusal with the signature check rather than the type check.
             Json r = configRequest(true);
             r["sign"] = engine::Crypto::md5Hex(kIdentity + "True" + kRequestKey);
             return r;
         }(),
         configRequest(false)},
        {"withdraw", kWithdraw, withdrawRequest("0.5", 2, "o1", "t1", "other"), withdrawRequest("0.5", 2)},
        // The package is not signed, the access token is.
        {"withdraw with another token", kWithdraw,
         [] {
             Json r = withdrawRequest("0.3", 1);
             // The hash was made with t1, so the server, hashing the t2 it receives, arrives at
             // another value.
             r["accessToken"] = "t2";
             return r;
         }(),
         [] {
             Json r = withdrawRequest("30", 3);
             // Changed after signing and still accepted as signed, because the package is no part
             // of the hash.
             r["package"] = "other.package";
             return r;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer bad = post(c.path, c.wrong);
        // A wrong signature is answered with HTTP 200 and error 2 in the body, unlike an
        // unreadable request, which gets 400 and error 1.
        EXPECT_EQ(bad.status, 200);
        ASSERT_TRUE(bad.body.is_object()) << bad.text;
        EXPECT_EQ(bad.body.value("error", 0), 2);
        EXPECT_EQ(bad.body.value("errmsg", ""), "sign mismatch");
        const nlohmann::json state = server.dump();
        ASSERT_TRUE(state.is_object()) << server.error();
        EXPECT_TRUE(state["players"].empty()) << "a refused request stores nothing";
    }
    // The same requests with the right key are accepted (the withdrawal ones are refused for
    // their tier rules, with other codes, not for their signature).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer good = post(c.path, c.right);
        ASSERT_TRUE(good.body.is_object()) << good.text;
        // The default is the very code that must not appear, so an answer without an error member
        // fails here too.
        EXPECT_NE(good.body.value("error", 2), 2);
    }
}

TEST_F(CashServerTest, AnswersAreSignedAsTheProtocolSays) {
    // Keys from the game's settings file; the request key checks, the response key signs.
    CashServerOptions options;
    // Only the limit is given here, 3000 fen, low enough for one of the reports below to go over
    // it.
    options.tiersJson = R"({"maxBalance": 3000})";
    options.settingsJson =
        R"({"timeServers": [], "cashServer": {"requestKey": "rk1", "responseKey": "sk1"}})";
    startServer(options);
    EXPECT_EQ(post(kAmount, amountRequest(100, 1)).body.value("error", 0), 2)
        << "the default key is not in force";

    struct Case {
        // The balance sent and the balance the server keeps, both in fen.
        int reported;
        int expectedBalance;
    };
    // The limit itself is still allowed, so 3000 stays 3000, and 4500 is cut down to 3000. Zero is
    // a valid report and not a missing value.
    for (const Case& c : std::vector<Case>{{1234, 1234}, {3000, 3000}, {4500, 3000}, {0, 0}}) {
        SCOPED_TRACE(c.reported);
        Answer a = post(kAmount, amountRequest(c.reported, 2, "rk1"));
        ASSERT_TRUE(a.body.is_object()) << a.text;
        EXPECT_EQ(a.body.value("error", -1), 0);
        EXPECT_EQ(a.body.value("redBalance", -1), c.expectedBalance);
        EXPECT_EQ(a.body.value("maxBalance", -1), 3000);
        // The signature covers the balance kept, not the one reported. For the report of 4500 the
        // signed text is the identity, then "3000" for the balance, "3000" for the limit and the
        // response key.
        EXPECT_EQ(a.body.value("sign", ""),
                  engine::Crypto::md5Hex(kIdentity + std::to_string(c.expectedBalance) + "3000" + "sk1"));
    }

    Answer config = post(kConfig, configRequest(true, "rk1"));
    ASSERT_TRUE(config.body.is_object()) << config.text;
    // Indexing a non-const JSON object adds a null for a missing member, so an answer without data
    // is caught by the is_object() check and does not throw.
    const nlohmann::json& data = config.body["data"];
    ASSERT_TRUE(data.is_object()) << config.text;
    // The timestamp has to be a string because its exact text goes into the hash on the line for
    // the sign, between the identity and the response key.
    ASSERT_TRUE(data["timestamp"].is_string());
    EXPECT_FALSE(data["timestamp"].get<std::string>().empty());
    EXPECT_EQ(data["sign"], engine::Crypto::md5Hex(kIdentity + data["timestamp"].get<std::string>() + "sk1"));
    EXPECT_EQ(data["loginDays"], 1);
}

TEST_F(CashServerTest, PayoutRulesOfEachTierType) {
    CashServerOptions options;
    // One tier of each type, and a second one of type 3 whose 80 yuan is 8000 fen, above the limit
    // of 5000. The amounts are in yuan, the limit in fen. The order matters, since the stored
    // tiers are compared by position further down.
    options.tiersJson = R"({"maxBalance": 5000, "tiers": [
        {"type": 0, "amount": 1, "desc": "closed"},
        {"type": 1, "amount": 0.3, "desc": "goal"},
        {"type": 2, "amount": 0.5, "desc": "server"},
        {"type": 3, "amount": 30, "desc": "cash"},
        {"type": 3, "amount": 80, "desc": "over the limit"}]})";
    startServer(options);
    // Gives the player 40 yuan: enough for the 30 yuan tier, and below the limit, so the report is
    // kept in full.
    ASSERT_EQ(post(kAmount, amountRequest(4000, 0)).body.value("error", -1), 0);

    // In order: each step's answer depends on the ones before it.
    struct Step {
        const char* name;
        Json request;
        int error;
    };
    // The expected codes are 3 for an amount that matches no tier, 5 for type 0, 7 for a goal not
    // yet reached, 8 for an empty openid and token, 6 for an amount too high and 4 for a tier
    // already paid. The 0.5 tier is first refused for want of a wallet and then paid, which shows
    // that a refusal does not mark a tier as used.
    const std::vector<Step> steps{
        {"unknown amount", withdrawRequest("2", 3), 3},
        {"amount not in its shortest text", withdrawRequest("30.0", 3), 3},
        {"type 0 is never paid", withdrawRequest("1", 0), 5},
        {"goal tier before the goal", withdrawRequest("0.3", 1), 7},
        {"no wallet", withdrawRequest("0.5", 2, "", ""), 8},
        {"above the balance limit", withdrawRequest("80", 3), 6},
        {"server tier", withdrawRequest("0.5", 2), 0},
        {"server tier again", withdrawRequest("0.5", 2), 4},
        {"cash tier", withdrawRequest("30", 3), 0},
        {"cash tier again", withdrawRequest("30", 3), 4},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Answer a = post(kWithdraw, s.request);
        ASSERT_TRUE(a.body.is_object()) << a.text;
        EXPECT_EQ(a.body.value("error", -1), s.error) << a.text;
        // Refused payouts carry their text in msg, while unreadable or wrongly signed requests use
        // errmsg.
        if (s.error != 0) {
            EXPECT_FALSE(a.body.value("msg", "").empty()) << "a refusal tells the player why";
        }
    }
    // The event with an empty value is what opens the type 1 tier: the same withdrawal got error 7
    // in the steps above and is paid now.
    ASSERT_EQ(post(kEvent, eventRequest("reachGoal", "")).body.value("error", -1), 0);
    EXPECT_EQ(post(kWithdraw, withdrawRequest("0.3", 1)).body.value("error", -1), 0) << "goal reached";

    const nlohmann::json p = server.player("u1", "a1", "p1");
    ASSERT_TRUE(p.is_object()) << server.error();
    // 4000 less 3000 leaves 1000. The 50 fen of the server tier and the 30 fen of the goal tier
    // were paid without touching the balance.
    EXPECT_EQ(p["redBalance"], 1000) << "only the cash tier came off the balance";
    std::vector<bool> complete;
    for (const auto& t : p["tiers"]) {
        complete.push_back(t["complete"].get<bool>());
    }
    // In the order of the tiers file: closed, goal, server, cash, over the limit.
    EXPECT_EQ(complete, (std::vector<bool>{false, true, true, true, false}));
    std::vector<int> paid;
    // The database keeps amounts as whole fen, so 0.3 yuan is 30 and 30 yuan is 3000. The entry 30
    // in the expected list is therefore the goal tier, not the cash tier.
    for (const auto& w : p["withdrawals"]) {
        paid.push_back(w["amount"].get<int>());
    }
    EXPECT_EQ(paid, (std::vector<int>{30, 3000, 50})) << "newest first, each tier once";

    Answer history = post(kConfig, configRequest(false));
    ASSERT_TRUE(history.body.is_object()) << history.text;
    std::vector<std::string> amounts;
    for (const auto& h : history.body["data"]["withdrawHistory"]) {
        amounts.push_back(h["amount"].get<std::string>());
    }
    // The same three payouts in the same order as the game receives them, now as yuan in their
    // shortest text.
    EXPECT_EQ(amounts, (std::vector<std::string>{"0.3", "30", "0.5"}));
}

// No tiers are passed, so this relies on the server's own default tiers holding a type 3 tier of
// 30 yuan and on a limit of at least 4500 fen.
TEST_F(CashServerTest, PaidTiersStayPaidAcrossARestart) {
    startServer();
    ASSERT_EQ(post(kAmount, amountRequest(4500, 3)).body.value("error", -1), 0);
    ASSERT_EQ(post(kWithdraw, withdrawRequest("30", 3)).body.value("error", -1), 0);
    ASSERT_EQ(server.stop(), 0) << server.log();

    // The second start works on the database of the first. Error 4 for the repeated withdrawal can
    // only come from the payout stored before the stop.
    startServer();
    EXPECT_EQ(post(kWithdraw, withdrawRequest("30", 3)).body.value("error", -1), 4);
    Answer config = post(kConfig, configRequest(false));
    ASSERT_TRUE(config.body.is_object()) << config.text;
    // Stays false when the configuration lists no 30 yuan tier at all, so the check after the loop
    // covers a missing tier as well as an unpaid one.
    bool thirtyComplete = false;
    for (const auto& tier : config.body["data"]["withdrawActivity"]) {
        if (tier["amount"].get<double>() == 30.0) {
            thirtyComplete = tier["isComplete"].get<bool>();
        }
    }
    EXPECT_TRUE(thirtyComplete);
    EXPECT_EQ(config.body["data"]["withdrawHistory"].size(), 1u);
    const nlohmann::json p = server.player("u1", "a1", "p1");
    ASSERT_TRUE(p.is_object()) << server.error();
    // 4500 less the 3000 paid once. A second deduction by the repeated request would show here.
    EXPECT_EQ(p["redBalance"], 1500);
    EXPECT_EQ(p["videoNums"], 3);
}

TEST_F(CashServerTest, AccessTokenIsNeverWrittenDown) {
    startServer();
    // A distinctive text that would not turn up in a log or a database by chance, so a plain
    // search for it is enough.
    const std::string token = "SECRET-TOKEN-4711";
    post(kWithdraw, withdrawRequest("30", 3, "o1", token));              // paid
    post(kWithdraw, withdrawRequest("30", 3, "o1", token));              // refused: paid
    post(kWithdraw, withdrawRequest("30", 3, "o1", token, "wrong key")); // refused: signature
    Json mistyped = withdrawRequest("30", 3, "o1", token);
    mistyped["type"] = "x";
    post(kWithdraw, mistyped); // refused: unreadable
    // The server is stopped before its log is read, so the search covers the whole run including
    // the shutdown.
    ASSERT_EQ(server.stop(), 0);

    const std::string log = server.log();
    // These two searches show that the withdrawals were logged at all. Without them an empty log
    // would pass the search for the token.
    EXPECT_NE(log.find("/redpackwithdraw/v1"), std::string::npos) << log;
    EXPECT_NE(log.find("accessToken=(not logged)"), std::string::npos) << log;
    EXPECT_EQ(log.find(token), std::string::npos) << log;
    // The inner dump() reads the database, which works with the server stopped, and the outer one
    // turns that JSON into text to search.
    EXPECT_EQ(server.dump().dump().find(token), std::string::npos) << "not in the database either";
}

TEST_F(CashServerTest, HelpPageIsServedWhereTheConfigurationPoints) {
    startServer();
    Answer config = post(kConfig, configRequest(true));
    ASSERT_TRUE(config.body.is_object()) << config.text;
    const std::string url = config.body["data"]["descriptionUrl"].get<std::string>();
    // The link is built from the address the server is listening on and the appid of the request.
    EXPECT_EQ(url, server.baseUrl() + "/tx/txsm.html?appid=a1");
    engine::HttpRequest req;
    req.url = url;
    req.timeoutMs = 5000;
    engine::HttpResponse page = http.request(req);
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("<ul>"), std::string::npos) << page.body;
    EXPECT_NE(page.body.find("<li>30 元"), std::string::npos) << page.body;
}

// The game asks the cash server for the network time, as it asks the maker's servers: only the
// answer's Date header counts, and it is the server's clock now.
TEST_F(CashServerTest, GetTimeAnswersWithTheServersClockInTheDateHeader) {
    CashServerOptions options;
    options.delayMs = 3000; // a fault of the four endpoints, not of the clock
    startServer(options);
    engine::HttpRequest req;
    req.url = server.baseUrl() + "/getTime";
    // Shorter than the 3000 ms delay set above. If the delay applied to the clock too, this
    // request would time out and res.ok would be false.
    req.timeoutMs = 2000;
    // The two readings enclose the request. The first is rounded down before the comparison: a
    // request begun at 5.7 seconds may rightly be answered with a date of 5 seconds.
    const auto before = std::chrono::system_clock::now();
    engine::HttpResponse res = http.request(req);
    const auto after = std::chrono::system_clock::now();
    ASSERT_TRUE(res.ok) << res.error;
    EXPECT_EQ(res.status, 200);
    auto header = res.header("Date");
    ASSERT_TRUE(header.has_value());
    auto date = engine::parseHttpDate(*header);
    ASSERT_TRUE(date.has_value()) << *header;
    // HTTP dates count whole seconds.
    EXPECT_GE(*date, std::chrono::floor<std::chrono::seconds>(before));
    // The upper bound needs no rounding, since cutting off the fraction only makes the date
    // earlier.
    EXPECT_LE(*date, after);

    req.method = "POST";
    EXPECT_NE(http.request(req).status, 200) << "the clock is read with GET";
}

TEST_F(CashServerTest, BadStartFilesEndTheServerWithTheFileNamed) {
    // The fixture's server is not started in this test; only its folder is used, and every case
    // runs the program as a process of its own.
    const std::string folder = server.folder().string();
    struct Case {
        const char* name;
        const char* option;
        // Empty means that the file is not created, which is the missing file case.
        std::string text;
        const char* message;
    };
    // The doubled amount is written once as 0.3 and once as 0.30, so amounts have to be compared
    // by value and not by their text. An amount of 0.001 yuan is a tenth of a fen and cannot be
    // paid. Member names are case-sensitive, which is why "cashserver" counts as unknown.
    const std::vector<Case> cases{
        {"tiers syntax", "--tiers", "{\n  \"tiers\": [,]\n}", "bad.json:2:"},
        {"tiers twice the same amount", "--tiers",
         R"({"tiers": [{"type": 2, "amount": 0.3}, {"type": 3, "amount": 0.30}]})", "appears twice"},
        {"tier amount below a fen", "--tiers", R"({"tiers": [{"type": 2, "amount": 0.001}]})",
         "tiers[0].amount"},
        {"tier without a type", "--tiers", R"({"tiers": [{"amount": 1}]})", "tiers[0].type"},
        {"negative limit", "--tiers", R"({"maxBalance": -1})", "maxBalance"},
        {"key of the wrong kind", "--settings", R"({"cashServer": {"requestKey": 5}})",
         "cashServer.requestKey"},
        {"missing file", "--settings", "", "cannot be read"},
        {"misspelt member", "--settings", R"({"cashserver": {"requestKey": "k"}})",
         "unknown member \"cashserver\""},
        {"misspelt key", "--settings", R"({"cashServer": {"requestKy": "k"}})",
         "unknown member \"cashServer.requestKy\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder + "/bad.json";
        // Every case uses the same file name. Without the removal the missing file case would find
        // the file of the case before it.
        std::filesystem::remove(file);
        if (!c.text.empty()) {
            // The temporary stream is closed at the end of the statement, so the text is on disk
            // before the program starts to read it.
            std::ofstream(file) << c.text;
        }
        std::string out;
        std::string err;
        const int status = CashServerProcess::runToEnd(
            {"--port", "0", "--db", folder + "/x.sqlite", c.option, file}, out, err);
        EXPECT_EQ(status, 2) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // Standard output must not announce a listening server, so the file has to be refused
        // before the port is opened for use.
        EXPECT_EQ(out.find("listening"), std::string::npos);
    }
}

// Usage errors: one message each, status 2, and no server starts.
TEST_F(CashServerTest, BadCommandLinesExitTwoWithOneMessage) {
    const std::string db = server.folder().string() + "/x.sqlite";
    struct Case {
        std::vector<std::string> args;
        std::string message; // the whole of standard error
    };
    // Part of the messages about the options themselves. The messages for a missing --port and for
    // a folder given as a file end without it.
    const std::string hint = " (tankorb-cash-server --help lists the options)\n";
    const std::vector<Case> cases{
        {{"--port", "70000", "--db", db}, "--port: must be a whole number from 0 to 65535, not \"70000\"" + hint},
        {{"--port", "x", "--db", db}, "--port: must be a whole number from 0 to 65535, not \"x\"" + hint},
        {{"--port", "0"}, "--db is required" + hint},
        {{"--db", db}, "--port is required (0 picks a free one)\n"},
        {{"--port", "0", "--db", db, "--delay-ms", "-5"},
         "--delay-ms: must be a whole number from 0 to 3600000, not \"-5\"" + hint},
        {{"--port", "0", "--db", db, "--settings", server.folder().string()},
         server.folder().string() + ": is a folder, not a file\n"},
    };
    for (const Case& c : cases) {
        // Reads the second argument unchecked, so each case needs at least two.
        SCOPED_TRACE(c.args.front() + " " + c.args[1]);
        std::string out;
        std::string err;
        EXPECT_EQ(CashServerProcess::runToEnd(c.args, out, err), 2);
        // Compares the whole of standard error, so a second message or a missing line end fails as
        // well.
        EXPECT_EQ(err, "tankorb-cash-server: " + c.message);
        EXPECT_EQ(out.find("listening"), std::string::npos);
    }
}

} // namespace

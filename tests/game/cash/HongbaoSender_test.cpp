// HongbaoSender against a loopback peer: what goes on the wire (POST, content type, Base64 of
// the ordered JSON, no keys), the log lines of an exchange, and every failure path ending in
// exactly one actFail (the server's answer, or a fresh one with error 1), with no exception
// escaping and the access token never logged.
#include "support/CashFixture.h"
#include "support/LoopbackHttpServer.h"

#include "engine/net/Crypto.h"
#include "game/cash/AmountRequest.h"
#include "game/cash/EventRequest.h"
#include "game/cash/HongbaoSender.h"
#include "game/cash/TixianConfigRequest.h"
#include "game/cash/TixianRequest.h"
#include "game/core/GameSettings.h"

#include <chrono>
#include <fmt/format.h>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Tankorb;
using tests::LoopbackReply;
using tests::LoopbackRequest;

namespace {

// The answer signature a correct server writes, computed here from the published formula.
std::string amountSign(int redBalance, int maxBalance) {
    // The order is lsn, appid, pid, imei, then the two balances with no separator, then the
    // response key. For 480 and 3000 the hashed text starts with "u1a1p1i14803000".
    return engine::Crypto::md5Hex("u1a1p1i1" + std::to_string(redBalance) + std::to_string(maxBalance) +
                                  "hpyg571");
}

std::string signedAmountAnswer(int error, int redBalance, int maxBalance, int signedMax) {
    // The maximum in the body and the one that is signed are separate arguments, so a test can
    // build an answer whose signature does not match it. The error code is not signed; it also
    // appears in errmsg, so error 5 brings "e5". Doubled braces are how fmt writes a literal
    // brace.
    return fmt::format(
        R"({{"error":{},"errmsg":"e{}","msg":"m","redBalance":{},"maxBalance":{},"sign":"{}"}})", error,
        error, redBalance, maxBalance, amountSign(redBalance, signedMax));
}

LoopbackReply json(std::string body, int status = 200) {
    LoopbackReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.contentType = "application/json";
    return reply;
}

// What reached the callbacks, in order.
template <typename Resp>
struct Recorder {
    // Responses are copied, so a test can still read them after the exchange is over.
    struct Call {
        bool isAct;
        Resp response;
    };
    // Both callbacks append to this one list, so its size shows whether exactly one of them ran,
    // and isAct shows which.
    std::vector<Call> calls;
    HongbaoSender::Callback<Resp> act() {
        // The callback holds a pointer to this recorder, which must therefore outlive the send.
        // The tests keep it as a local declared before the call.
        return [this](const Resp& r) { calls.push_back({true, r}); };
    }
    HongbaoSender::Callback<Resp> actFail() {
        return [this](const Resp& r) { calls.push_back({false, r}); };
    }
};

class HongbaoSenderTest : public testsupport::CashFixture {
protected:
    void SetUp() override {
        // The base set-up goes first so that the address written below is not overwritten by it.
        // The server has to be running before its address is asked for.
        CashFixture::SetUp();
        ASSERT_TRUE(server.start()) << server.error();
        GameSettings::current().cashServerProduction = server.url("");
    }
    void TearDown() override {
        // The server stops before anything else is torn down, because its handlers use the mutex
        // and the list of this fixture. Those two members are declared after the server, so they
        // would be destroyed before it.
        server.stop();
        CashFixture::TearDown();
    }

    // Answers `path` with `reply` and remembers what came in.
    void answer(const std::string& path, LoopbackReply reply) {
        // The handler keeps its own copy of the reply. Calling this again for the same path makes
        // the new reply the one that is served, which the table tests rely on.
        server.on("POST", path, [this, reply](const LoopbackRequest& req) {
            // Requests are recorded while the server handles them and read from the test body, so
            // both sides take the same lock.
            std::lock_guard<std::mutex> lock(mutex);
            received.push_back(req);
            return reply;
        });
    }
    std::vector<LoopbackRequest> receivedRequests() {
        // The copy is made under the lock and can then be read freely. The list is not cleared
        // between sends, so a test that loops sees the requests of all its rounds.
        std::lock_guard<std::mutex> lock(mutex);
        return received;
    }
    [[nodiscard]] size_t lineIndex(const std::string& line) const {
        // Finds the first line that equals the text exactly, or npos if there is none. The exact
        // match matters because several log texts are the beginning of longer ones.
        for (size_t i = 0; i < logLines().size(); ++i)
            if (logLines()[i] == line)
                return i;
        return std::string::npos;
    }
    [[nodiscard]] bool anyLineContains(const std::string& text) const { return logged(text); }

    AmountRequest amountRequest() {
        // The request is returned unsigned. The sender signs it, as the signature found in the
        // posted body shows.
        AmountRequest r;
        r.redBalance = 500;
        r.videoNums = 7;
        return r;
    }

    tests::LoopbackHttpServer server;
    std::mutex mutex;
    std::vector<LoopbackRequest> received;
};

TEST_F(HongbaoSenderTest, SuccessPostsSignedBase64JsonAndCallsAct) {
    answer("/diamondtotalpoint/v4", json(signedAmountAnswer(0, 480, 3000, 3000)));
    AmountRequest request = amountRequest();
    Recorder<AmountResponse> rec;
    HongbaoSender::SendToServer(request, rec.act(), rec.actFail(), AmountRequest::TIMEOUT);

    // The callbacks have run by the time SendToServer returns, so the result can be checked
    // without waiting. The count is asserted first because the next lines index into the list.
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_TRUE(rec.calls[0].isAct);
    EXPECT_EQ(rec.calls[0].response.redBalance, 480);
    EXPECT_EQ(rec.calls[0].response.maxBalance, 3000);
    EXPECT_EQ(rec.calls[0].response.errmsg, "e0");

    const std::vector<LoopbackRequest> got = receivedRequests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].header("Content-Type").value_or(""), "application/json");
    // The length counts the Base64 text that is really sent, not the shorter JSON inside it.
    EXPECT_EQ(got[0].header("Content-Length").value_or(""), std::to_string(got[0].body.size()));
    const std::optional<std::string> decoded = engine::Crypto::base64Decode(got[0].body);
    ASSERT_TRUE(decoded.has_value()) << "the body is canonical Base64: " << got[0].body;
    // The request signature covers the identity, 500 and 7, followed by the request key. Answers
    // are checked with a different key, so the two signatures cannot stand in for each other.
    const std::string expectedJson =
        R"({"pid":"p1","lsn":"u1","appid":"a1","imei":"i1","redBalance":500,"videoNums":7,"sign":")" +
        engine::Crypto::md5Hex("u1a1p1i15007kvmt4938") + R"("})";
    EXPECT_EQ(*decoded, expectedJson);

    // The log of one exchange, in order.
    const std::string url = server.url("/diamondtotalpoint/v4");
    const std::vector<std::string> expectedLines = {
        expectedJson,
        "SendToServer " + url,
        "写入数据",
        "发送的数据接收到了响应",
        "发送的数据接收到了响应: " + signedAmountAnswer(0, 480, 3000, 3000),
        "发送的数据接收到了响应: 处理完成",
    };
    size_t previous = 0;
    for (const std::string& line : expectedLines) {
        SCOPED_TRACE(line);
        const size_t at = lineIndex(line);
        ASSERT_NE(at, std::string::npos);
        // The search starts from zero and the first expected line may itself be at index 0, so
        // equal positions have to be accepted.
        EXPECT_GE(at, previous);
        previous = at;
    }
    EXPECT_FALSE(anyLineContains("kvmt4938"));
    EXPECT_FALSE(anyLineContains("hpyg571"));
}

TEST_F(HongbaoSenderTest, EveryKindPostsToItsPathAndAcceptsAGoodAnswer) {
    // This answer has no signature and is still accepted. The payout answer below has none either;
    // of the three, only the configuration answer carries one, made over its timestamp.
    answer("/eventpostpoint/v1", json(R"({"error":0})"));
    answer("/redpackDraw/v1", json(R"({"error":0,"data":{"timestamp":"1700000000","sign":")" +
                                   engine::Crypto::md5Hex("u1a1p1i11700000000hpyg571") + R"("}})"));
    answer("/redpackwithdraw/v1",
           json(R"({"error":0,"withdrawHistory":[{"date":"d","amount":"30","desc":""}]})"));

    EventRequest event;
    event.eventId = EventRequest::EVT_WX_LOGIN;
    event.eventValue = EventRequest::EVT_VALUE_SUCCESS;
    Recorder<EventResponse> eventRec;
    HongbaoSender::SendToServer(event, eventRec.act(), eventRec.actFail(), EventRequest::TIMEOUT);
    ASSERT_EQ(eventRec.calls.size(), 1u);
    EXPECT_TRUE(eventRec.calls[0].isAct);

    TixianConfigRequest config;
    Recorder<TixianConfigResponse> configRec;
    HongbaoSender::SendToServer(config, configRec.act(), configRec.actFail(), TixianConfigRequest::TIMEOUT);
    ASSERT_EQ(configRec.calls.size(), 1u);
    EXPECT_TRUE(configRec.calls[0].isAct);
    EXPECT_EQ(configRec.calls[0].response.data->timestamp, "1700000000");

    TixianRequest payout;
    // A whole amount must come out as "30", without a decimal part; the sent body is checked for
    // that at the end.
    payout.amount = TixianRequest::AmountText(30.0f);
    Recorder<TixianResponse> payoutRec;
    HongbaoSender::SendToServer(payout, payoutRec.act(), payoutRec.actFail(), TixianRequest::TIMEOUT);
    ASSERT_EQ(payoutRec.calls.size(), 1u);
    EXPECT_TRUE(payoutRec.calls[0].isAct);
    ASSERT_EQ(payoutRec.calls[0].response.withdrawHistory.size(), 1u);

    const std::vector<LoopbackRequest> got = receivedRequests();
    // Each send finishes before the next one starts, so the requests arrive in the order of the
    // calls.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].path, "/eventpostpoint/v1");
    EXPECT_EQ(got[1].path, "/redpackDraw/v1");
    EXPECT_EQ(got[2].path, "/redpackwithdraw/v1");
    const nlohmann::json sentPayout =
        nlohmann::json::parse(engine::Crypto::base64Decode(got[2].body).value());
    EXPECT_EQ(sentPayout.at("amount"), "30");
}

struct FailureCase {
    const char* name;
    LoopbackReply reply;
    int timeoutMs;
    int expectedError;      // of the response actFail receives
    int expectedMaxBalance; // 0 for a fresh response
    const char* logLine;    // a line that must appear
};

TEST_F(HongbaoSenderTest, EveryFailureEndsInExactlyOneActFail) {
    // The answer itself is good and correctly signed. Only its delay of 3000 ms against a limit of
    // 300 ms makes it fail.
    LoopbackReply late = json(signedAmountAnswer(0, 480, 3000, 3000));
    late.delay = std::chrono::milliseconds(3000);
    // A readable answer that is refused reaches actFail as the server wrote it. The changed
    // balance is such a case: 300000 arrives with a signature made for 3000, and error is still 0,
    // so a caller cannot take a zero error in actFail for success. Unreadable, late or non-200
    // answers give a fresh response with error 1 and a maximum of 0. The Base64 row shows that
    // only requests are encoded; answers must be plain JSON.
    const FailureCase cases[] = {
        {"server error with a valid signature", json(signedAmountAnswer(5, 480, 3000, 3000)), 1000, 5, 3000,
         "发送的数据接收到了响应: 错误"},
        {"maxBalance changed in transit", json(signedAmountAnswer(0, 480, 300000, 3000)), 1000, 0, 300000,
         "发送的数据接收到了响应: 校验错误"},
        {"answer after the time-out", late, 300, 1, 0, "写入数据失败"},
        {"malformed JSON", json(R"({"error":0,"redBalance":)"), 1000, 1, 0, "写入数据失败"},
        {"field of the wrong kind", json(R"({"error":0,"maxBalance":"3000"})"), 1000, 1, 0, "写入数据失败"},
        {"Base64 answer", json(engine::Crypto::base64Encode(signedAmountAnswer(0, 480, 3000, 3000))), 1000, 1,
         0, "写入数据失败"},
        {"HTTP error status with a good body", json(signedAmountAnswer(0, 480, 3000, 3000), 500), 1000, 1, 0,
         "写入数据失败"},
        {"HTTP not found", json("", 404), 1000, 1, 0, "写入数据失败"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a log line from an earlier row could satisfy the check for this one.
        clearLog();
        answer("/diamondtotalpoint/v4", c.reply);
        AmountRequest request = amountRequest();
        Recorder<AmountResponse> rec;
        const auto started = std::chrono::steady_clock::now();
        EXPECT_NO_THROW(HongbaoSender::SendToServer(request, rec.act(), rec.actFail(), c.timeoutMs));
        const auto elapsed = std::chrono::steady_clock::now() - started;
        // The margin allows for slow machines but still catches waiting for the reply: the late
        // row must end within 300 + 700 = 1000 ms, well before its answer comes at 3000 ms.
        EXPECT_LT(elapsed, std::chrono::milliseconds(c.timeoutMs + 700));
        ASSERT_EQ(rec.calls.size(), 1u);
        EXPECT_FALSE(rec.calls[0].isAct);
        EXPECT_EQ(rec.calls[0].response.error, c.expectedError);
        EXPECT_EQ(rec.calls[0].response.maxBalance, c.expectedMaxBalance);
        if (c.expectedError == 1) {
            // A fresh answer: nothing of the server's texts.
            EXPECT_EQ(rec.calls[0].response.errmsg, "");
            EXPECT_EQ(rec.calls[0].response.msg, "");
        }
        EXPECT_TRUE(logged(c.logLine));
        // The line that closes a successful exchange must not appear on any failure path.
        EXPECT_FALSE(logged("发送的数据接收到了响应: 处理完成"));
    }
}

TEST_F(HongbaoSenderTest, ConnectionRefusedEndsInActFail) {
    // The address is taken while the server runs. Once it has stopped nothing listens there, so
    // the connection fails at once instead of timing out.
    const std::string closed = server.url("");
    server.stop();
    GameSettings::current().cashServerProduction = closed;
    EventRequest request;
    Recorder<EventResponse> rec;
    EXPECT_NO_THROW(HongbaoSender::SendToServer(request, rec.act(), rec.actFail(), EventRequest::TIMEOUT));
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_FALSE(rec.calls[0].isAct);
    EXPECT_EQ(rec.calls[0].response.error, 1);
    EXPECT_TRUE(logged("写入数据失败"));
    // Nothing was written, so the line for writing must be missing. The exact search is needed
    // because the failure line begins with the same characters and a substring search would find
    // it.
    EXPECT_EQ(lineIndex("写入数据"), std::string::npos);
}

TEST_F(HongbaoSenderTest, ConfigAnswerWithoutData) {
    // Readable and error 0, but nothing to check: a failure with a fresh answer.
    answer("/redpackDraw/v1", json(R"({"error":0,"msg":"from server"})"));
    TixianConfigRequest request;
    Recorder<TixianConfigResponse> rec;
    HongbaoSender::SendToServer(request, rec.act(), rec.actFail(), TixianConfigRequest::TIMEOUT);
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_FALSE(rec.calls[0].isAct);
    EXPECT_EQ(rec.calls[0].response.error, 1);
    EXPECT_EQ(rec.calls[0].response.msg, "");
    EXPECT_TRUE(logged("写入数据失败"));

    // With a server error there is no check, so the server's own answer arrives.
    answer("/redpackDraw/v1", json(R"({"error":2,"msg":"closed"})"));
    Recorder<TixianConfigResponse> errorRec;
    // The same request object is sent a second time, so sending must leave it fit for use again.
    HongbaoSender::SendToServer(request, errorRec.act(), errorRec.actFail(), TixianConfigRequest::TIMEOUT);
    ASSERT_EQ(errorRec.calls.size(), 1u);
    EXPECT_EQ(errorRec.calls[0].response.error, 2);
    EXPECT_EQ(errorRec.calls[0].response.msg, "closed");
}

TEST_F(HongbaoSenderTest, ExceptionInActIsFollowedByOneActFail) {
    answer("/diamondtotalpoint/v4", json(signedAmountAnswer(0, 480, 3000, 3000)));
    AmountRequest request = amountRequest();
    std::vector<std::string> order;
    // Starts at a value that no expected response has, so a callback that never ran cannot look
    // like error 1.
    int failError = -1;
    // The request type is spelled out because a lambda is not yet a callback object, and the
    // compiler could not work out the types from it.
    EXPECT_NO_THROW(HongbaoSender::SendToServer<AmountRequest>(
        request,
        [&](const AmountResponse&) {
            order.push_back("act");
            throw std::runtime_error("act broke");
        },
        [&](const AmountResponse& r) {
            order.push_back("actFail");
            failError = r.error;
        },
        AmountRequest::TIMEOUT));
    // Both callbacks run for one exchange here. Code in act may have done part of its work before
    // it threw, so actFail must cope with that.
    EXPECT_EQ(order, (std::vector<std::string>{"act", "actFail"}));
    // The server answered with error 0, so the 1 shows that actFail got a fresh response and not
    // the one act was given.
    EXPECT_EQ(failError, 1);
    EXPECT_TRUE(logged("act broke"));
    EXPECT_TRUE(logged("写入数据失败"));
}

TEST_F(HongbaoSenderTest, ThrowingActFailNeverEscapes) {
    answer("/diamondtotalpoint/v4", json(signedAmountAnswer(5, 480, 3000, 3000)));
    AmountRequest request = amountRequest();
    std::vector<int> errors;
    EXPECT_NO_THROW(HongbaoSender::SendToServer<AmountRequest>(
        request, {},
        [&](const AmountResponse& r) {
            errors.push_back(r.error);
            throw std::runtime_error("actFail broke");
        },
        AmountRequest::TIMEOUT));
    // The server's error, then the fresh answer for the callback's own failure.
    EXPECT_EQ(errors, (std::vector<int>{5, 1}));
}

TEST_F(HongbaoSenderTest, AbsentCallbacksAreOnlyLogged) {
    answer("/diamondtotalpoint/v4", json(signedAmountAnswer(0, 480, 3000, 3000)));
    AmountRequest request = amountRequest();
    // Calling an empty std::function throws. The completion line checked next shows that the
    // absent callback is skipped and not turned into a failure.
    EXPECT_NO_THROW(HongbaoSender::SendToServer<AmountRequest>(request, {}, {}, AmountRequest::TIMEOUT));
    EXPECT_TRUE(logged("发送的数据接收到了响应: 处理完成"));
    // A body that is cut off reaches the failure path, where the missing actFail must be skipped
    // in the same way.
    answer("/diamondtotalpoint/v4", json("{"));
    EXPECT_NO_THROW(HongbaoSender::SendToServer<AmountRequest>(request, {}, {}, AmountRequest::TIMEOUT));
    EXPECT_TRUE(logged("写入数据失败"));
}

TEST_F(HongbaoSenderTest, AccessTokenIsSentButNeverLogged) {
    const std::string token = "TOKEN-5f3a9c";
    // A server that echoes the token in its answer and in an error must not get it into the log.
    const LoopbackReply replies[] = {
        json(R"({"error":0,"msg":"paid with )" + token + R"("})"),
        json(R"({"error":3,"errmsg":")" + token + R"("})"),
        json(R"({"error":0,"withdrawHistory":")" + token + R"("})"),
        json(token, 500),
    };
    for (const LoopbackReply& reply : replies) {
        SCOPED_TRACE(reply.body);
        clearLog();
        answer("/redpackwithdraw/v1", reply);
        TixianRequest request;
        request.amount = "0.3";
        request.openid = "o1";
        request.accessToken = token;
        Recorder<TixianResponse> rec;
        HongbaoSender::SendToServer(request, rec.act(), rec.actFail(), TixianRequest::TIMEOUT);
        ASSERT_EQ(rec.calls.size(), 1u);
        // The loop below would pass on an empty log, so this makes sure there is something to
        // search.
        EXPECT_FALSE(logLines().empty());
        for (const std::string& line : logLines())
            EXPECT_EQ(line.find(token), std::string::npos) << line;
        // The field is still logged, with its value masked, so the log shows that a token was
        // sent.
        EXPECT_TRUE(logged(R"("accessToken":"***")"));
    }
    const std::vector<LoopbackRequest> got = receivedRequests();
    // Requests from all four rounds have piled up; the last one is enough, since each round sends
    // the same fields.
    ASSERT_FALSE(got.empty());
    const nlohmann::json sent = nlohmann::json::parse(engine::Crypto::base64Decode(got.back().body).value());
    EXPECT_EQ(sent.at("accessToken"), token);
    // The signed order is openid, token, amount, which is not the JSON order, where the amount
    // comes first. The type and the package are sent but not signed.
    EXPECT_EQ(sent.at("sign"), engine::Crypto::md5Hex("u1a1p1i1o1" + token + "0.3kvmt4938"));
}

// An answer far above any real one fails the exchange quickly, in one actFail, and the log stays
// small whether the length is declared or the answer comes in chunks.
TEST_F(HongbaoSenderTest, AHugeAnswerFailsQuicklyAndIsNotLogged) {
    // A well-formed, correctly signed answer made huge by a long message.
    const std::string pad(60u << 20, 'x');
    const std::string huge =
        fmt::format(R"({{"error":0,"errmsg":"","msg":"{}","redBalance":480,"maxBalance":3000,"sign":"{}"}})",
                    pad, amountSign(480, 3000));
    // Zero sends the answer in one piece with its length declared, so it can be refused from the
    // header alone. With chunks of 256 KiB no length is known in advance, and the limit has to be
    // applied while reading.
    for (size_t chunk : {size_t(0), size_t(256u << 10)}) {
        SCOPED_TRACE(chunk == 0 ? "declared length" : "chunked");
        clearLog();
        LoopbackReply reply = json(huge);
        reply.chunkBytes = chunk;
        answer("/diamondtotalpoint/v4", reply);
        AmountRequest request = amountRequest();
        Recorder<AmountResponse> rec;
        const auto started = std::chrono::steady_clock::now();
        HongbaoSender::SendToServer(request, rec.act(), rec.actFail(), 3000);
        // The bound lies below the 3000 ms limit given to the send, so an exchange that merely ran
        // into its time-out would fail here.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2500));
        ASSERT_EQ(rec.calls.size(), 1u);
        EXPECT_FALSE(rec.calls[0].isAct);
        EXPECT_EQ(rec.calls[0].response.error, 1);
        EXPECT_TRUE(anyLineContains("写入数据失败"));
        EXPECT_TRUE(anyLineContains("too large"));
        size_t loggedBytes = 0;
        for (const std::string& line : logLines())
            loggedBytes += line.size();
        // All lines together must stay under 16 KiB, so neither the body nor a large piece of it
        // can have been logged.
        EXPECT_LT(loggedBytes, size_t(16u << 10));
    }
}

// A good answer longer than the log's share is handled whole and logged as a bounded prefix that
// does not split a character, followed by its length.
TEST_F(HongbaoSenderTest, ALongGoodAnswerIsLoggedAsABoundedPrefix) {
    std::string msg;
    // Each round adds six bytes until the message is at least three times the log's share. The
    // answer is then sure to be cut, while it stays far below the size that is refused.
    while (msg.size() < 3 * HongbaoSender::LOG_PREFIX_BYTES)
        msg += "红包"; // three bytes a character, so the cut falls inside one
    const std::string text =
        fmt::format(R"({{"error":0,"errmsg":"","msg":"{}","redBalance":480,"maxBalance":3000,"sign":"{}"}})",
                    msg, amountSign(480, 3000));
    answer("/diamondtotalpoint/v4", json(text));
    AmountRequest request = amountRequest();
    Recorder<AmountResponse> rec;
    HongbaoSender::SendToServer(request, rec.act(), rec.actFail(), 3000);
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_TRUE(rec.calls[0].isAct);
    // The limit applies to the log only: the callback gets the message at its full length.
    EXPECT_EQ(rec.calls[0].response.msg, msg);

    const std::string head = "发送的数据接收到了响应: ";
    const std::string* line = nullptr;
    // Looking for the opening brace after the heading picks out the line with the body, since the
    // completion line starts with the same heading.
    for (const std::string& l : logLines())
        if (l.rfind(head + "{", 0) == 0)
            line = &l;
    ASSERT_NE(line, nullptr);
    const std::string tail = fmt::format("... ({} bytes in all)", text.size());
    // Guards the subtraction below: the sizes are unsigned, so a line shorter than its two ends
    // would wrap round to a huge length.
    ASSERT_GT(line->size(), head.size() + tail.size());
    EXPECT_EQ(line->substr(line->size() - tail.size()), tail);
    const std::string prefix = line->substr(head.size(), line->size() - head.size() - tail.size());
    EXPECT_LE(prefix.size(), HongbaoSender::LOG_PREFIX_BYTES);
    // Stepping back to the start of a three-byte character drops at most two bytes, so the prefix
    // is between the limit less 2 and the limit itself. A shorter one would mean that more was cut
    // than needed.
    EXPECT_GT(prefix.size(), HongbaoSender::LOG_PREFIX_BYTES - 3);
    EXPECT_EQ(text.substr(0, prefix.size()), prefix);
    // Ends on a whole character: the next byte of the text starts one.
    EXPECT_NE(static_cast<unsigned char>(text[prefix.size()]) & 0xC0, 0x80);
}

} // namespace

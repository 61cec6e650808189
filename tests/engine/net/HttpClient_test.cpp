/*
 * Runs the HTTP client against a loopback server in its two modes: request() blocks until there is
 * an answer or a failure, while start() returns a pending object that completes only through
 * poll(). A test registers handlers on the server, sends requests and checks status, body, headers
 * and failure flags, often sending the same request both ways so that the modes must agree.
 * Completion callbacks run inside poll(), on the thread that calls it. The fixture also gathers
 * the log lines, which lets a test check what a failed request writes.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/Log.h"
#include "engine/net/HttpDate.h"
#include "support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono;
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using tests::LoopbackReply;
using tests::LoopbackRequest;

// A loopback server per test, a client, and the log lines written meanwhile.
class HttpClientTest : public testing::Test {
protected:
    void SetUp() override {
        // setLogSink returns the sink it replaces. TearDown must put that one back, because this
        // lambda points at the fixture and would outlive it.
        previousSink_ = engine::setLogSink([this](std::string_view line) { logged_.emplace_back(line); });
        // A fatal failure in SetUp keeps the test body from running without a server.
        ASSERT_TRUE(server_.start()) << server_.error();
    }
    void TearDown() override {
        server_.stop();
        engine::setLogSink(previousSink_);
    }

    // Polls until every given request is done or `limit` passes; returns the number of polls.
    int pollUntilDone(const std::vector<std::shared_ptr<engine::HttpPending>>& pending,
                      milliseconds limit = seconds{5}) {
        // The deadline keeps a request that never ends from hanging the test. Running out of time
        // is not reported here, so a caller that depends on completion must check isDone() itself.
        const auto end = steady_clock::now() + limit;
        int polls = 0;
        auto allDone = [&] {
            for (const auto& p : pending) {
                if (!p->isDone()) {
                    return false;
                }
            }
            return true;
        };
        // The check comes before the first poll, so requests that are already done give a count of
        // zero.
        while (!allDone() && steady_clock::now() < end) {
            client_.poll();
            ++polls;
            // The pause keeps the loop from spinning on the processor while the server prepares
            // its answer.
            std::this_thread::sleep_for(milliseconds{2});
        }
        return polls;
    }

    [[nodiscard]] bool loggedContains(std::string_view text) const {
        for (const auto& line : logged_) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    tests::LoopbackHttpServer server_;
    HttpClient client_;
    std::vector<std::string> logged_;
    engine::LogSink previousSink_;
};

// A whole number of seconds, because an HTTP date carries no fraction and the parsed value is
// compared for equality.
const auto kServerTime = system_clock::time_point(seconds{1718000000});

TEST_F(HttpClientTest, GetReadsStatusBodyAndTheDateHeader) {
    std::string seenHeader;
    server_.on("GET", "/getTime", [&](const LoopbackRequest& req) {
        // The request sends "X-Probe" and the handler asks for "x-probe", so the lookup on the
        // server's side has to ignore case as well.
        seenHeader = req.header("x-probe").value_or("");
        return LoopbackReply{200, {{"Date", engine::formatHttpDate(kServerTime)}}, "ignored body"};
    });
    HttpRequest req;
    req.url = server_.url("/getTime");
    req.headers = {{"X-Probe", "p1"}};
    req.timeoutMs = 2000;

    const HttpResponse res = client_.request(req);
    ASSERT_TRUE(res.ok) << res.error;
    EXPECT_TRUE(res.succeeded());
    EXPECT_EQ(res.status, 200);
    EXPECT_EQ(res.body, "ignored body");
    EXPECT_EQ(seenHeader, "p1");
    ASSERT_TRUE(res.header("date").has_value());
    EXPECT_EQ(res.header("DATE"), res.header("Date"));
    EXPECT_EQ(engine::parseHttpDate(*res.header("Date")), kServerTime);
    EXPECT_FALSE(res.header("X-Not-There").has_value());

    // The same through the polled path.
    auto pending = client_.start(req);
    // start() must not complete the request by itself, even when the server could answer at once.
    EXPECT_FALSE(pending->isDone());
    pollUntilDone({pending});
    ASSERT_TRUE(pending->isDone());
    ASSERT_TRUE(pending->response().ok) << pending->response().error;
    EXPECT_EQ(engine::parseHttpDate(pending->response().header("date").value_or("")), kServerTime);
}

TEST_F(HttpClientTest, PostSendsTheBodyUnchangedInBothModes) {
    server_.on("POST", "/echo", [](const LoopbackRequest& req) {
        return LoopbackReply{200, {{"X-Type", req.header("Content-Type").value_or("")}}, req.body};
    });
    std::string body = "eyJsc24iOiJ1MSJ9";
    // The length is given explicitly so that the NUL becomes part of the body; code that treated
    // the body as a C string would cut it off here.
    body += std::string("\0\x01\xff", 3);
    body += std::string(5000, 'z'); // large enough that curl would otherwise ask for 100-continue
    HttpRequest req;
    req.method = "POST";
    req.url = server_.url("/echo");
    req.headers = {{"Content-Type", "application/json"}};
    req.body = body;
    req.timeoutMs = 2000;

    const auto started = steady_clock::now();
    const HttpResponse res = client_.request(req);
    // When curl asks for 100-continue and gets no reply, it waits about one second before it sends
    // the body. The limit of 900 ms lies below that wait, so the test fails if the wait comes
    // back.
    EXPECT_LT(steady_clock::now() - started, milliseconds{900});
    ASSERT_TRUE(res.ok) << res.error;
    EXPECT_EQ(res.status, 200);
    EXPECT_EQ(res.body, body);
    EXPECT_EQ(res.header("x-type"), "application/json");

    HttpResponse fromCallback;
    int calls = 0;
    auto pending = client_.start(req, [&](const HttpResponse& r) {
        fromCallback = r;
        ++calls;
    });
    pollUntilDone({pending});
    // The callback must run exactly once, and its response carries the same body as the one kept
    // in the pending object.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(fromCallback.body, body);
    EXPECT_EQ(pending->response().body, body);
}

// `ok` only says that an HTTP answer arrived, while succeeded() also looks at the status. A caller
// that checks `ok` alone would take this 404 for a good result.
TEST_F(HttpClientTest, HttpErrorStatusIsATransportSuccess) {
    HttpRequest req;
    req.url = server_.url("/nothing-here");
    const HttpResponse res = client_.request(req);
    EXPECT_TRUE(res.ok);
    EXPECT_EQ(res.status, 404);
    EXPECT_FALSE(res.succeeded());
}

// The server waits 3000 ms and the request allows 250 ms. The limit of 1500 ms lies between them:
// it leaves a slow machine some room, yet fails if the client waits for the answer.
TEST_F(HttpClientTest, SlowServerTimesOutInBothModes) {
    server_.on("GET", "/slow", [](const LoopbackRequest&) {
        LoopbackReply r;
        r.delay = milliseconds{3000};
        r.body = "late";
        return r;
    });
    HttpRequest req;
    req.url = server_.url("/slow");
    req.timeoutMs = 250;

    auto started = steady_clock::now();
    const HttpResponse res = client_.request(req);
    EXPECT_LT(steady_clock::now() - started, milliseconds{1500});
    EXPECT_FALSE(res.ok);
    EXPECT_TRUE(res.timedOut);
    EXPECT_FALSE(res.error.empty());

    started = steady_clock::now();
    auto pending = client_.start(req);
    pollUntilDone({pending});
    EXPECT_LT(steady_clock::now() - started, milliseconds{1500});
    ASSERT_TRUE(pending->isDone());
    EXPECT_FALSE(pending->response().ok);
    EXPECT_TRUE(pending->response().timedOut);
    // A request that timed out must also leave the client's list of pending ones.
    EXPECT_EQ(client_.pendingCount(), 0u);
}

TEST_F(HttpClientTest, RefusedConnectionFailsAndLogsUrlButNoSecrets) {
    tests::LoopbackHttpServer closed;
    ASSERT_TRUE(closed.start()) << closed.error();
    closed.stop(); // its port now refuses connections
    HttpRequest req;
    req.method = "POST";
    req.url = closed.url("/redpackwithdraw/v1");
    req.headers = {{"Authorization", "Bearer header-secret"}};
    req.body = "body-secret";
    req.timeoutMs = 2000;

    const HttpResponse res = client_.request(req);
    EXPECT_FALSE(res.ok);
    // A refusal is told apart from a timeout by this flag, and status 0 means that no HTTP answer
    // came at all.
    EXPECT_FALSE(res.timedOut);
    EXPECT_EQ(res.status, 0);
    EXPECT_FALSE(res.error.empty());

    auto pending = client_.start(req);
    pollUntilDone({pending});
    ASSERT_TRUE(pending->isDone());
    EXPECT_FALSE(pending->response().ok);

    // One line for the blocking failure and one for the polled one. The header and the body both
    // contain the word "secret", so a single search covers the two.
    EXPECT_EQ(logged_.size(), 2u);
    EXPECT_TRUE(loggedContains(req.url));
    EXPECT_FALSE(loggedContains("secret"));
}

TEST_F(HttpClientTest, PolledRequestsProgressOverSeveralPolls) {
    server_.on("GET", "/a", [](const LoopbackRequest&) {
        return LoopbackReply{200, {}, "A", "text/plain", milliseconds{60}};
    });
    server_.on("GET", "/b", [](const LoopbackRequest&) {
        return LoopbackReply{200, {}, "B", "text/plain", milliseconds{120}};
    });
    std::vector<std::string> order;
    auto make = [&](const char* path) {
        HttpRequest req;
        req.url = server_.url(path);
        req.timeoutMs = 3000;
        return client_.start(req, [&order](const HttpResponse& r) { order.push_back(r.body); });
    };
    // The slower request starts first: /b answers after 120 ms and /a after 60 ms. The expected
    // order "A", "B" therefore shows that callbacks follow the arrival of the answers and not the
    // order of the starts.
    auto b = make("/b");
    auto a = make("/a");
    EXPECT_EQ(client_.pendingCount(), 2u);
    // Nothing completes outside poll(), however long we wait.
    std::this_thread::sleep_for(milliseconds{200});
    EXPECT_FALSE(a->isDone());
    EXPECT_TRUE(order.empty());

    const int polls = pollUntilDone({a, b});
    // More than one poll shows that poll() returns while requests are still under way instead of
    // waiting for them.
    EXPECT_GT(polls, 1);
    ASSERT_TRUE(a->isDone() && b->isDone());
    EXPECT_EQ(a->response().body, "A");
    EXPECT_EQ(b->response().body, "B");
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(client_.pendingCount(), 0u);
    client_.poll(); // callbacks run once only
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(HttpClientTest, CallbackMayStartAnotherRequestAndCancelledOnesStaySilent) {
    server_.on("GET", "/first", [](const LoopbackRequest&) { return LoopbackReply{200, {}, "1"}; });
    server_.on("GET", "/second", [](const LoopbackRequest&) { return LoopbackReply{200, {}, "2"}; });
    server_.on("GET", "/slow", [](const LoopbackRequest&) {
        return LoopbackReply{200, {}, "s", "text/plain", milliseconds{2000}};
    });
    HttpRequest first;
    first.url = server_.url("/first");
    std::shared_ptr<engine::HttpPending> second;
    // The returned pointer is dropped, yet the callback must still run, so the client has to keep
    // the request alive itself. The callback calls start() while poll() is still running, so the
    // client's list of requests must stand being extended at that moment.
    client_.start(first, [&](const HttpResponse&) {
        HttpRequest next;
        next.url = server_.url("/second");
        second = client_.start(next);
    });
    HttpRequest slow;
    slow.url = server_.url("/slow");
    bool slowCalled = false;
    auto cancelled = client_.start(slow, [&](const HttpResponse&) { slowCalled = true; });

    const auto end = steady_clock::now() + seconds{5};
    // `second` stays null until the first callback has run, and pollUntilDone would dereference
    // it, so this part polls by hand.
    while (!second && steady_clock::now() < end) {
        client_.poll();
        std::this_thread::sleep_for(milliseconds{2});
    }
    ASSERT_TRUE(second);
    pollUntilDone({second});
    EXPECT_EQ(second->response().body, "2");

    // The slow answer takes 2000 ms, so this request is normally still under way. The poll that
    // follows would run the callback if one were still due; a cancelled request instead counts as
    // done, is not ok and leaves the list.
    cancelled->cancel();
    client_.poll();
    EXPECT_TRUE(cancelled->isDone());
    EXPECT_FALSE(cancelled->response().ok);
    EXPECT_FALSE(slowCalled);
    EXPECT_EQ(client_.pendingCount(), 0u);
}

TEST_F(HttpClientTest, RedirectsAreFollowedOnlyWhenAsked) {
    server_.on("GET", "/old", [](const LoopbackRequest&) {
        return LoopbackReply{302, {{"Location", "/new"}}, ""};
    });
    server_.on("GET", "/new", [](const LoopbackRequest&) {
        return LoopbackReply{200, {{"X-Where", "new"}}, "moved"};
    });
    HttpRequest req;
    req.url = server_.url("/old");
    // Without the flag the 302 itself is the result, with its Location header there for the caller
    // to read.
    HttpResponse res = client_.request(req);
    EXPECT_EQ(res.status, 302);
    EXPECT_EQ(res.header("Location"), "/new");

    // The same request goes out again with only this flag changed, so the difference in the result
    // comes from it. The relative "/new" is resolved against the address of the first request.
    req.followRedirects = true;
    res = client_.request(req);
    EXPECT_EQ(res.status, 200);
    EXPECT_EQ(res.body, "moved");
    // Only the final response's headers are kept.
    EXPECT_FALSE(res.header("Location").has_value());
    EXPECT_EQ(res.header("X-Where"), "new");
}

TEST_F(HttpClientTest, RejectsOtherProtocolsAndMethods) {
    struct Case {
        const char* method;
        std::string url;
    };
    const Case cases[] = {
        {"GET", "file:///etc/hostname"}, {"GET", "ftp://127.0.0.1:" + std::to_string(server_.port()) + "/"},
        {"GET", "gopher://127.0.0.1/"},  {"PUT", server_.url("/x")},
        {"DELETE", server_.url("/x")},
    };
    for (const Case& c : cases) {
        HttpRequest req;
        req.method = c.method;
        req.url = c.url;
        const HttpResponse res = client_.request(req);
        EXPECT_FALSE(res.ok) << c.method << ' ' << c.url;
        EXPECT_FALSE(res.error.empty()) << c.url;
        auto pending = client_.start(req);
        pollUntilDone({pending});
        EXPECT_FALSE(pending->response().ok) << c.method << ' ' << c.url;
    }
    // PUT and DELETE aim at the running server with valid addresses, so a count of zero shows that
    // they are refused before anything is sent.
    EXPECT_EQ(server_.requestCount(), 0u);
}

// An answer longer than the request's cap fails the request, whether its length is declared or
// it comes in chunks, and in both modes; an answer of exactly the cap is whole.
TEST_F(HttpClientTest, AnAnswerAboveTheCapFailsTheRequest) {
    struct Case {
        const char* name;
        size_t bodyBytes;
        size_t chunkBytes; // 0: with its Content-Length
        bool accepted;
    };
    const size_t cap = 5000;
    // In chunks of 700, 5001 bytes arrive as seven full chunks (4900) and a last one of 101, so
    // the cap is passed only at the very end. With 15000 bytes in chunks of 10000 the first chunk
    // already passes it.
    const Case cases[] = {
        {"declared, at the cap", cap, 0, true},
        {"declared, one byte over", cap + 1, 0, false},
        {"chunked, at the cap", cap, 700, true},
        {"chunked, one byte over", cap + 1, 700, false},
        {"chunked, over in the first chunk", cap * 3, cap * 2, false},
    };
    for (const Case& c : cases) {
        const std::string body(c.bodyBytes, 'a');
        // The handler refers to this round's `body` and case, so registering the path again must
        // replace the handler of the round before, whose body no longer exists.
        server_.on("GET", "/answer", [&](const LoopbackRequest&) {
            LoopbackReply r;
            r.body = body;
            r.chunkBytes = c.chunkBytes;
            return r;
        });
        HttpRequest req;
        req.url = server_.url("/answer");
        req.maxBodyBytes = cap;
        const HttpResponse blocking = client_.request(req);
        auto pending = client_.start(req);
        pollUntilDone({pending});
        ASSERT_TRUE(pending->isDone()) << c.name;
        for (const HttpResponse* res : {&blocking, &pending->response()}) {
            EXPECT_EQ(res->ok, c.accepted) << c.name << ": " << res->error;
            // `tooLarge` tells this failure from the others and must stay false for an answer of
            // exactly 5000 bytes.
            EXPECT_EQ(res->tooLarge, !c.accepted) << c.name;
            if (c.accepted) {
                EXPECT_EQ(res->body, body) << c.name;
            } else {
                // What was read before the cap is dropped, so a caller cannot take a cut-off body
                // for a whole one.
                EXPECT_TRUE(res->body.empty()) << c.name;
                EXPECT_NE(res->error.find("longer than 5000 bytes"), std::string::npos) << res->error;
            }
        }
    }
}

// A huge answer ends as soon as the cap is passed, long before it could all arrive; without a
// cap the whole answer is read.
TEST_F(HttpClientTest, AHugeAnswerStopsAtTheCap) {
    // 64 MiB in chunks of 64 KiB against a cap of 1 MiB: sixteen chunks make exactly the cap, so
    // the seventeenth passes it, with more than a thousand still to come.
    const std::string huge(64u << 20, 'z');
    server_.on("GET", "/huge", [&](const LoopbackRequest&) {
        LoopbackReply r;
        r.body = huge;
        r.chunkBytes = 64u << 10;
        return r;
    });
    HttpRequest req;
    req.url = server_.url("/huge");
    req.maxBodyBytes = 1u << 20;
    const HttpResponse capped = client_.request(req);
    EXPECT_FALSE(capped.ok);
    EXPECT_TRUE(capped.tooLarge);
    EXPECT_TRUE(capped.body.empty());

    // Zero stands for no limit, not for an empty answer.
    req.maxBodyBytes = 0;
    const HttpResponse whole = client_.request(req);
    EXPECT_TRUE(whole.ok) << whole.error;
    EXPECT_EQ(whole.body.size(), huge.size());
}

} // namespace

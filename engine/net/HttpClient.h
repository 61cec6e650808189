// HTTP over libcurl: a blocking request (the caller waits up to the time-out) and frame-polled
// requests driven by poll() on one curl multi handle, on the caller's thread, with no threads of
// our own. Only http and https are allowed; https verifies the server certificate and host name.
// Redirects are followed only when the request asks. Bodies and header values are never logged
// (they may carry secrets); a failed request logs its URL and curl's error text. A request may
// cap the size of the answer it accepts (maxBodyBytes).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET"; // "GET" or "POST"
    std::string url;
    HttpHeaders headers;       // sent in this order
    std::string body;          // sent with POST
    long timeoutMs = 10000;    // the whole exchange, connection included
    long connectTimeoutMs = 0; // 0: bounded by timeoutMs only
    bool followRedirects = false;
    // The most bytes of answer body the caller accepts; 0: no limit. A longer answer ends the
    // transfer as soon as it is known to be longer (a declared length above it, or the bytes
    // received passing it): the response is then not ok, with tooLarge set and no body.
    size_t maxBodyBytes = 0;
};

struct HttpResponse {
    bool ok = false;     // the exchange completed at the transport level (any HTTP status)
    long status = 0;     // HTTP status code, 0 when no response arrived
    HttpHeaders headers; // of the final response, in arrival order
    std::string body;
    std::string error; // curl's error text when !ok
    bool timedOut = false;
    bool tooLarge = false; // the answer's body was longer than the request's maxBodyBytes

    // The first header of that name, compared without regard to case.
    [[nodiscard]] std::optional<std::string> header(std::string_view name) const;
    // ok and a 2xx status.
    [[nodiscard]] bool succeeded() const { return ok && status >= 200 && status < 300; }
};

// One frame-polled request. The client keeps it alive until it completes; the caller may drop
// its pointer at any time. The completion callback runs inside HttpClient::poll().
class HttpPending {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    HttpPending(const HttpPending&) = delete;
    HttpPending& operator=(const HttpPending&) = delete;

    [[nodiscard]] bool isDone() const { return done_; }
    // The response; meaningful once isDone().
    [[nodiscard]] const HttpResponse& response() const { return response_; }
    // Ends the request at the next poll() without calling the callback (an owner going away).
    // The response then says "cancelled".
    void cancel() { cancelled_ = true; }
    [[nodiscard]] bool isCancelled() const { return cancelled_; }

private:
    friend class HttpClient;
    HttpPending() = default;

    bool done_ = false;
    bool cancelled_ = false;
    HttpResponse response_;
    Callback onComplete_;
};

class HttpClient {
public:
    HttpClient();
    // Requests still in flight end as cancelled, without callbacks.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Performs the request and waits for its end (at most about req.timeoutMs).
    [[nodiscard]] HttpResponse request(const HttpRequest& req);

    // Starts a request that progresses in poll(); `onComplete` (may be empty) is called from
    // poll() when it ends, unless it was cancelled. A request that cannot even be set up is
    // done at once (error set) and its callback runs on the next poll().
    std::shared_ptr<HttpPending> start(HttpRequest req, HttpPending::Callback onComplete = {});
    // Advances every request without blocking; completes those that ended. Call once a frame.
    // Callbacks may start new requests (they progress from the next poll()).
    void poll();
    [[nodiscard]] size_t pendingCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine

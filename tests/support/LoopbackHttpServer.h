// A small HTTP server on 127.0.0.1 for tests: handlers by method and exact path, a free port
// chosen at start, replies that can be delayed (the delay ends early when the server stops, so a
// time-out test does not hold up the test run). It runs on its own threads (cpp-httplib's pool);
// handlers are called on those threads.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tests {

using LoopbackHeaders = std::vector<std::pair<std::string, std::string>>;

struct LoopbackRequest {
    std::string method;
    std::string path;
    LoopbackHeaders headers;
    std::string body;
    // The first header of that name, compared without regard to case.
    [[nodiscard]] std::optional<std::string> header(std::string_view name) const;
};

struct LoopbackReply {
    int status = 200;
    LoopbackHeaders headers;
    std::string body;
    std::string contentType = "text/plain";
    std::chrono::milliseconds delay{0}; // waited before the reply is sent
    // Sent in chunks of at most this many bytes without a declared length (chunked transfer
    // encoding); 0: in one piece with its Content-Length.
    size_t chunkBytes = 0;
};

class LoopbackHttpServer {
public:
    using Handler = std::function<LoopbackReply(const LoopbackRequest&)>;

    LoopbackHttpServer();
    ~LoopbackHttpServer(); // stops
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Registers (or replaces) the handler of `method` ("GET", "POST") and exact `path`. Other
    // requests are answered 404. May be called while the server runs.
    void on(std::string method, std::string path, Handler handler);

    // Listens on 127.0.0.1 at a free port and serves until stop(). False, with error(), when it
    // cannot.
    [[nodiscard]] bool start();
    void stop();

    [[nodiscard]] int port() const;
    // "http://127.0.0.1:<port>" + path
    [[nodiscard]] std::string url(std::string_view path) const;
    [[nodiscard]] const std::string& error() const;
    // Requests received so far (any path).
    [[nodiscard]] size_t requestCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace tests

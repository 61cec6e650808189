/*
 * Runs a cpp-httplib server on its own thread and answers from a table keyed by method and path.
 * Each request goes through serve(), which looks up the handler, calls it, waits out the requested
 * delay and then sends the reply whole or in chunks. The mutex guards the table and the stopping
 * flag, which test and server threads share. stop() wakes delayed replies before it joins the
 * listening thread. When built without the library, start() only sets an error.
 */
#include "support/LoopbackHttpServer.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

// The test peer needs the cpp-httplib library linked into the test support library (the Debian
// package keeps the server's code in libcpp-httplib.so). The build says so by linking the
// package's pkg-config target, whose flags define CPPHTTPLIB_OPENSSL_SUPPORT, or by defining
// TANKORB_HAVE_HTTPLIB. Without it the server refuses to start and says why.
#if defined(TANKORB_HAVE_HTTPLIB) || defined(CPPHTTPLIB_OPENSSL_SUPPORT)
#define TANKORB_LOOPBACK_HTTPLIB 1
// The library was built with these; its classes must be seen with the same options.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#ifndef CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#endif
#ifndef CPPHTTPLIB_BROTLI_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#endif
#include <httplib.h>
#endif

namespace tests {

namespace {

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal would read past the end of a
    // shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values other than EOF, so a char above 127 must
               // pass through unsigned char.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::optional<std::string> LoopbackRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (equalsIgnoreCase(key, name)) {
            return value;
        }
    }
    return std::nullopt;
}

struct LoopbackHttpServer::Impl {
    mutable std::mutex mutex;
    std::condition_variable stopped; // wakes delayed replies when the server stops
    bool stopping = false;
    std::map<std::pair<std::string, std::string>, Handler> handlers;
    // Atomic because server threads count requests without taking the mutex.
    std::atomic<size_t> requests{0};
    int port = 0;
    std::string error;
#ifdef TANKORB_LOOPBACK_HTTPLIB
    std::unique_ptr<httplib::Server> server;
    std::thread thread;

    void serve(const httplib::Request& req, httplib::Response& res) {
        // Counted before the lookup, so requests answered 404 are included.
        ++requests;
        LoopbackRequest request{req.method, req.path, {}, req.body};
        for (const auto& [name, value] : req.headers) {
            request.headers.emplace_back(name, value);
        }
        // The handler is copied under the lock and called after its release. It may therefore call
        // on() itself without a deadlock, and a slow handler does not hold up other requests.
        Handler handler;
        {
            std::lock_guard lock(mutex);
            auto it = handlers.find({req.method, req.path});
            if (it != handlers.end()) {
                handler = it->second;
            }
        }
        if (!handler) {
            res.status = 404;
            res.set_content("no handler", "text/plain");
            return;
        }
        LoopbackReply reply = handler(request);
        if (reply.delay.count() > 0) {
            std::unique_lock lock(mutex);
            // The wait releases the mutex while it sleeps. The predicate ends it at once if
            // stopping was set beforehand, and ignores spurious wake-ups.
            stopped.wait_for(lock, reply.delay, [&] { return stopping; });
        }
        res.status = reply.status;
        for (const auto& [name, value] : reply.headers) {
            res.set_header(name, value);
        }
        if (reply.chunkBytes == 0) {
            res.set_content(reply.body, reply.contentType);
            return;
        }
        // The content provider runs after serve() has returned, so it must share ownership of the
        // body rather than refer to the local reply.
        auto body = std::make_shared<std::string>(std::move(reply.body));
        const size_t chunk = reply.chunkBytes;
        res.set_chunked_content_provider(
            reply.contentType, [body, chunk, at = size_t(0)](size_t, httplib::DataSink& sink) mutable {
                // Each call sends one piece, and a further call ends the stream. A body of 10
                // bytes with chunks of 4 goes out as 4, 4 and 2; the next call finds at = 10 and
                // reports done.
                if (at >= body->size()) {
                    sink.done();
                    return true;
                }
                const size_t n = std::min(chunk, body->size() - at);
                if (!sink.write(body->data() + at, n))
                    return false; // the client went away
                at += n;
                return true;
            });
    }
#endif
};

LoopbackHttpServer::LoopbackHttpServer() : impl_(std::make_unique<Impl>()) {}

LoopbackHttpServer::~LoopbackHttpServer() {
    stop();
}

void LoopbackHttpServer::on(std::string method, std::string path, Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->handlers[{std::move(method), std::move(path)}] = std::move(handler);
}

bool LoopbackHttpServer::start() {
#ifdef TANKORB_LOOPBACK_HTTPLIB
    Impl& s = *impl_;
    // Starting a running server again changes nothing and succeeds.
    if (s.server) {
        return true;
    }
    // Clears the flag left by an earlier stop(), without which delays would end at once after a
    // restart.
    s.stopping = false;
    s.server = std::make_unique<httplib::Server>();
    auto route = [&s](const httplib::Request& req, httplib::Response& res) { s.serve(req, res); };
    // Both patterns match every path, so the exact match happens in serve() and handlers can be
    // added later.
    s.server->Get(".*", route);
    s.server->Post(".*", route);
    // One request per connection: a client's idle kept-alive connection would otherwise hold
    // stop() for the keep-alive time-out.
    s.server->set_keep_alive_max_count(1);
    // Binding happens before the thread starts, so port() and url() are usable once start()
    // returns true.
    s.port = s.server->bind_to_any_port("127.0.0.1");
    if (s.port <= 0) {
        s.error = "cannot bind 127.0.0.1";
        s.server.reset();
        return false;
    }
    s.thread = std::thread([&s] { s.server->listen_after_bind(); });
    // Polls for the listening loop to come up, at most 500 times 2 ms, about one second.
    for (int i = 0; i < 500 && !s.server->is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
#else
    impl_->error = "cpp-httplib is not linked into the test support library";
    return false;
#endif
}

void LoopbackHttpServer::stop() {
#ifdef TANKORB_LOOPBACK_HTTPLIB
    Impl& s = *impl_;
    if (!s.server) {
        return;
    }
    {
        std::lock_guard lock(s.mutex);
        // Set under the mutex so that a reply between testing the predicate and going to sleep
        // cannot miss the notification.
        s.stopping = true;
    }
    s.stopped.notify_all();
    s.server->stop();
    if (s.thread.joinable()) {
        s.thread.join();
    }
    // Only after the join, because the listening thread uses the server until listen_after_bind()
    // returns.
    s.server.reset();
#endif
}

int LoopbackHttpServer::port() const {
    return impl_->port;
}

std::string LoopbackHttpServer::url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + std::string(path);
}

const std::string& LoopbackHttpServer::error() const {
    return impl_->error;
}

size_t LoopbackHttpServer::requestCount() const {
    return impl_->requests.load();
}

} // namespace tests

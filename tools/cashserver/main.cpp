// tankorb-cash-server: the four cash-server endpoints on a loopback port for playing and testing
// the game against a real peer, and "/getTime", whose answer carries the server's clock in its
// "Date" header as the maker's servers do (the game asks it for the network time). Prints
// "listening on HOST:PORT" when ready; stops cleanly on SIGINT or SIGTERM. With --dump it prints
// the database as JSON and exits. Command-line errors exit with status 2.
#include "engine/core/Log.h"
#include "engine/net/HttpDate.h"
#include "tools/cashserver/CashServerConfig.h"
#include "tools/cashserver/CashService.h"
#include "tools/cashserver/CashStore.h"

// The Debian library was built with these; its classes must be seen with the same options.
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

#include <CLI/CLI.hpp>
#include <charconv>
#include <chrono>
#include <limits>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <pthread.h>
#include <thread>

namespace {

// Wakes answers that wait out --delay-ms when the server stops, so that stopping is prompt.
struct StopSignal {
    std::mutex mutex;
    std::condition_variable cv;
    bool stopping = false;

    void waitFor(int ms) {
        std::unique_lock lock(mutex);
        cv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
    }
    void raise() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        cv.notify_all();
    }
};

// A whole number from `min` to `max`, the range written as people write it.
CLI::Validator wholeNumber(int min, int max) {
    return CLI::Validator(
        [min, max](std::string& text) -> std::string {
            int value = 0;
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, value);
            if (ec != std::errc{} || ptr != end || value < min || value > max)
                return fmt::format("must be a whole number from {} to {}, not \"{}\"", min, max, text);
            return {};
        },
        "");
}

constexpr int kUsageStatus = 2;

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Local cash server for Tankorb: serves the four cash-server endpoints"};
    int port = -1;
    std::string host = "127.0.0.1";
    std::string dbPath;
    std::string tiersPath;
    std::string settingsPath;
    cashserver::FaultOptions faults;
    bool dump = false;
    app.add_option("--port", port, "port to listen on (0 picks a free one)")->type_name("N")->check(wholeNumber(0, 65535));
    app.add_option("--host", host, "address to listen on")->capture_default_str();
    app.add_option("--db", dbPath, "the server's SQLite file (created when missing)")->required();
    app.add_option("--tiers", tiersPath, "withdrawal tiers and balance limit (JSON)");
    app.add_option("--settings", settingsPath, "the game's settings file, for the signing keys (JSON)");
    app.add_option("--delay-ms", faults.delayMs, "answer this many milliseconds late")
        ->type_name("MS")
        ->check(wholeNumber(0, 3600 * 1000));
    app.add_flag("--bad-signature", faults.badSignature, "answer fields that do not match their signature");
    app.add_option("--error", faults.error,
                   "answer this error code (with a valid signature; nothing is stored)")
        ->type_name("CODE")
        ->check(wholeNumber(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    app.add_flag("--malformed", faults.malformed, "answer broken JSON");
    app.add_flag("--dump", dump, "print the database as JSON and exit");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) // --help
            return app.exit(e);
        std::cerr << "tankorb-cash-server: " << e.what() << " (tankorb-cash-server --help lists the options)\n";
        return kUsageStatus;
    }

    cashserver::CashServerConfig config;
    std::string error;
    if ((!settingsPath.empty() && !config.loadSettings(settingsPath, error)) ||
        (!tiersPath.empty() && !config.loadTiers(tiersPath, error))) {
        std::cerr << "tankorb-cash-server: " << error << '\n';
        return 2;
    }
    cashserver::CashStore store;
    if (!store.open(dbPath, error)) {
        std::cerr << "tankorb-cash-server: " << error << '\n';
        return 2;
    }
    if (dump) {
        try {
            std::cout << store.dump().dump(2) << '\n';
        } catch (const cashserver::StoreError& e) {
            std::cerr << "tankorb-cash-server: " << e.what() << '\n';
            return 1;
        }
        return 0;
    }
    if (port < 0) {
        std::cerr << "tankorb-cash-server: --port is required (0 picks a free one)\n";
        return kUsageStatus;
    }

    // SIGINT and SIGTERM are taken by one thread (sigwait); every other thread blocks them, so the
    // stop runs outside a signal handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    httplib::Server server;
    server.set_keep_alive_max_count(1);     // an idle kept-alive connection would delay the stop
    server.set_payload_max_length(1 << 20); // requests are a few hundred bytes; larger ones get 413
    const int bound =
        port == 0 ? server.bind_to_any_port(host) : (server.bind_to_port(host, port) ? port : -1);
    if (bound <= 0) {
        std::cerr << "tankorb-cash-server: cannot listen on " << host << ':' << port << '\n';
        return 1;
    }
    const std::string address = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    cashserver::CashService service(store, config, faults, "http://" + address + ":" + std::to_string(bound));
    StopSignal stop;

    auto endpoint = [&](const httplib::Request& req, httplib::Response& res) {
        cashserver::ServiceReply reply =
            service.handle(req.path, req.get_header_value("Content-Type"), req.body);
        if (reply.delayMs > 0) {
            stop.waitFor(reply.delayMs);
        }
        res.status = reply.status;
        res.set_content(reply.body, reply.contentType);
    };
    for (std::string_view path :
         {cashserver::CashService::kAmountPath, cashserver::CashService::kEventPath,
          cashserver::CashService::kConfigPath, cashserver::CashService::kWithdrawPath}) {
        server.Post(std::string(path), endpoint);
    }
    server.Get(std::string(cashserver::CashService::kHelpPath),
               [&](const httplib::Request&, httplib::Response& res) {
                   res.set_content(service.helpPage(), "text/html; charset=utf-8");
               });

    // The clock of the maker's servers: only the "Date" header of the answer is read.
    server.Get(std::string(cashserver::CashService::kTimePath), [](const httplib::Request&, httplib::Response& res) {
        const std::string now = engine::formatHttpDate(std::chrono::system_clock::now());
        res.set_header("Date", now);
        res.set_content(now + "\n", "text/plain; charset=utf-8");
    });

    std::thread stopper([&] {
        int received = 0;
        sigwait(&stopSignals, &received);
        stop.raise();
        server.stop();
    });

    std::cout << "listening on " << address << ':' << bound << std::endl;
    engine::logf("keys from {}; {} tiers; balance limit {} fen{}{}{}{}",
                 settingsPath.empty() ? "defaults" : settingsPath, config.tiers.size(), config.maxBalanceFen,
                 faults.delayMs > 0 ? fmt::format("; delay {} ms", faults.delayMs) : "",
                 faults.badSignature ? "; bad signatures" : "",
                 faults.error != 0 ? fmt::format("; error {}", faults.error) : "",
                 faults.malformed ? "; malformed" : "");
    const bool listened = server.listen_after_bind();
    // Ends the stopper when the server stopped for another reason than a signal.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return listened || stop.stopping ? 0 : 1;
}

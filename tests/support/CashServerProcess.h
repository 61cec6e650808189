// Runs the built `tankorb-cash-server` as a child process for tests: on a free loopback port
// (the server picks it with --port 0 and prints it), with its own temporary folder for the
// database, the tiers and settings files and the server's log (its standard error). A stopped
// server can be started again on the same database. The destructor stops it and removes the folder.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

struct CashServerOptions {
    std::string tiersJson;    // written to tiers.json and passed as --tiers when not empty
    std::string settingsJson; // written to settings.json and passed as --settings when not empty
    int delayMs = 0;          // --delay-ms
    bool badSignature = false;
    int error = 0; // --error when not 0
    bool malformed = false;
    std::vector<std::string> extraArgs;
};

class CashServerProcess {
public:
    CashServerProcess();
    ~CashServerProcess();
    CashServerProcess(const CashServerProcess&) = delete;
    CashServerProcess& operator=(const CashServerProcess&) = delete;

    // The server binary: TANKORB_CASH_SERVER_BIN when the build defines it, else the tool's place
    // in the build tree.
    [[nodiscard]] static std::string binaryPath();

    // Starts the server and waits (up to 10 s) for its "listening on" line. False with error()
    // (and the server's log) when it does not come up.
    [[nodiscard]] bool start(const CashServerOptions& options = {});
    // Stops with SIGTERM (SIGKILL after 5 s) and returns the exit status: the code of a normal
    // exit, 128 + the signal of a killed one (a crash shows as 128 + 6 or 11); for a server that
    // already ended on its own, its status; -1 when it was not started.
    int stop();
    // Whether the process still runs (one that ended is reaped here; stop() then gives its status).
    [[nodiscard]] bool running();

    [[nodiscard]] int port() const { return port_; }
    // "http://127.0.0.1:<port>"
    [[nodiscard]] std::string baseUrl() const;
    [[nodiscard]] const std::filesystem::path& dbPath() const { return dbPath_; }
    [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }
    // Everything the server wrote to its standard error so far (across restarts).
    [[nodiscard]] std::string log() const;
    [[nodiscard]] const std::string& error() const { return error_; }

    // The database as `tankorb-cash-server --dump` prints it ({"players": [...]}); null when the
    // dump fails (error() says why). Works while the server runs.
    [[nodiscard]] nlohmann::json dump();
    // The dumped record of one player, or null.
    [[nodiscard]] nlohmann::json player(const std::string& lsn, const std::string& appid,
                                        const std::string& pid);

    // Runs the binary with `args` to its end; returns the exit status and fills the outputs.
    static int runToEnd(const std::vector<std::string>& args, std::string& out, std::string& err);

private:
    std::filesystem::path folder_;
    std::filesystem::path dbPath_;
    pid_t pid_ = -1;
    int stdoutFd_ = -1;
    int port_ = 0;
    int exitStatus_ = -1;
    std::string error_;
};

} // namespace testsupport

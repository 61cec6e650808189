/*
 * Drives the server through two paths that share spawn() and waitFor(). start() launches a
 * long-lived child, reads its first output line from a pipe and takes the port from it; stop() and
 * running() both reap that child and reset the same fields. dump() and player() go through
 * runToEnd(), a separate short-lived process on the same database whose output lands in files. A
 * pid_ above 0 means a child that has not been reaped yet, so one of those two calls must come
 * before the next start().
 */
#include "support/CashServerProcess.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace testsupport {

namespace {

// The process id keeps parallel test processes apart and the counter, shared by all stems, keeps
// calls within one process apart: in process 4321 the first call may end in "4321-0" and the next
// in "4321-1". Clearing the path first drops what an earlier process with the same id may have
// left.
std::filesystem::path uniqueFolder(const char* stem) {
    static std::atomic<int> counter{0};
    auto folder = std::filesystem::temp_directory_path() /
                  (std::string(stem) + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void writeText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// A file that is missing or cannot be opened reads as an empty string.
std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

int statusOf(int waitStatus) {
    if (WIFEXITED(waitStatus)) {
        return WEXITSTATUS(waitStatus);
    }
    if (WIFSIGNALED(waitStatus)) {
        // Follows the shell's convention: a child ended by SIGKILL (9) gives 137, one ended by an
        // unhandled SIGTERM (15) gives 143.
        return 128 + WTERMSIG(waitStatus);
    }
    return -1;
}

// Spawns the binary with `args`; stdin from /dev/null, stdout to `stdoutFd` (or the file
// `stdoutFile`), stderr appended to `stderrFile`. -1 on failure, with errno's text in `error`.
pid_t spawn(const std::vector<std::string>& args, int stdoutFd, const std::filesystem::path& stdoutFile,
            const std::filesystem::path& stderrFile, std::string& error) {
    const std::string binary = CashServerProcess::binaryPath();
    // Owns the argument text, because argv needs writable pointers that stay valid through
    // posix_spawn. The pointers are taken only after the last insert, since a growing vector would
    // move the strings.
    std::vector<std::string> all{binary};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (stdoutFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    // Appending keeps the log of earlier runs in the same folder, while the standard output file
    // above is truncated.
    posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number instead of setting errno, so the text comes from rc.
    if (rc != 0) {
        error = "cannot start " + binary + ": " + std::strerror(rc);
        return -1;
    }
    return pid;
}

// Waits up to `timeout` for the child; its status, or -1 while it still runs.
int waitFor(pid_t pid, std::chrono::milliseconds timeout) {
    // Polls every 5 ms against a steady clock, which changes to the wall time do not disturb. The
    // child is checked before the deadline, so even a zero timeout notices one that has already
    // ended.
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return statusOf(status);
        }
        if (done < 0 && errno != EINTR) {
            return -1;
        }
        if (std::chrono::steady_clock::now() >= until) {
            // -2 means the time ran out with the child still alive. It stays distinct from exit
            // codes, signal values and the -1 of a failed wait, and callers test for it before
            // they send SIGKILL.
            return -2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

// dbPath_ is built from folder_, which works because folder_ is declared first in the class.
CashServerProcess::CashServerProcess()
    : folder_(uniqueFolder("tankorb-cash-server-")), dbPath_(folder_ / "cash.sqlite") {}

CashServerProcess::~CashServerProcess() {
    // The child has to be gone before its folder is removed, or it could still be writing there.
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    stop();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
}

std::string CashServerProcess::binaryPath() {
#ifdef TANKORB_CASH_SERVER_BIN
    return TANKORB_CASH_SERVER_BIN;
#else
    return std::string(TANKORB_BINARY_DIR) + "/tools/cashserver/tankorb-cash-server";
#endif
}

bool CashServerProcess::start(const CashServerOptions& options) {
    if (pid_ > 0) {
        error_ = "already running";
        return false;
    }
    error_.clear();
    std::vector<std::string> args{"--port", "0", "--host", "127.0.0.1", "--db", dbPath_.string()};
    if (!options.tiersJson.empty()) {
        writeText(folder_ / "tiers.json", options.tiersJson);
        args.insert(args.end(), {"--tiers", (folder_ / "tiers.json").string()});
    }
    if (!options.settingsJson.empty()) {
        writeText(folder_ / "settings.json", options.settingsJson);
        args.insert(args.end(), {"--settings", (folder_ / "settings.json").string()});
    }
    if (options.delayMs > 0) {
        args.insert(args.end(), {"--delay-ms", std::to_string(options.delayMs)});
    }
    if (options.badSignature) {
        args.emplace_back("--bad-signature");
    }
    if (options.error != 0) {
        args.insert(args.end(), {"--error", std::to_string(options.error)});
    }
    if (options.malformed) {
        args.emplace_back("--malformed");
    }
    // Extra arguments go last, after those built from the other options.
    args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());

    int fds[2];
    // Close-on-exec keeps both original pipe ends out of the child; the copy that adddup2 places
    // on descriptor 1 does not carry the flag, so it survives the exec.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error_ = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    pid_ = spawn(args, fds[1], {}, folder_ / "server.log", error_);
    ::close(fds[1]);
    // The read end stays open until the child is reaped, so that later prints by the server do not
    // hit a broken pipe.
    stdoutFd_ = fds[0];
    if (pid_ < 0) {
        ::close(stdoutFd_);
        stdoutFd_ = -1;
        return false;
    }

    // Reads standard output until the "listening on HOST:PORT" line.
    std::string seen;
    // One deadline covers the whole wait: the time left is recomputed before each poll, so output
    // arriving in small pieces cannot extend it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (seen.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now())
                .count();
        pollfd p{stdoutFd_, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) {
            error_ = "no \"listening on\" line within 10 s";
            break;
        }
        char buffer[256];
        const ssize_t n = ::read(stdoutFd_, buffer, sizeof buffer);
        // The parent has closed its own write end, so read() returns 0 as soon as the server
        // exits, and a failed start-up is reported at once instead of after 10 s.
        if (n <= 0) {
            error_ = "the server ended before it listened";
            break;
        }
        seen.append(buffer, static_cast<size_t>(n));
    }
    const std::string prefix = "listening on 127.0.0.1:";
    if (error_.empty() && seen.rfind(prefix, 0) == 0) {
        port_ = std::atoi(seen.c_str() + prefix.size());
    }
    if (port_ <= 0) {
        if (error_.empty()) {
            error_ = "unexpected first line: " + seen;
        }
        // Stopping first means the child has normally ended before its log is read, so its last
        // messages are included.
        const int status = stop();
        error_ += " (exit status " + std::to_string(status) + "); server log:\n" + log();
        return false;
    }
    return true;
}

int CashServerProcess::stop() {
    if (pid_ <= 0) {
        // Ended on its own (seen by running()): its status once, then -1.
        const int status = exitStatus_;
        exitStatus_ = -1;
        return status;
    }
    ::kill(pid_, SIGTERM);
    int status = waitFor(pid_, std::chrono::seconds(5));
    // Only a timeout escalates to SIGKILL, which a process cannot handle or ignore; the second
    // wait then collects the status.
    if (status == -2) {
        ::kill(pid_, SIGKILL);
        status = waitFor(pid_, std::chrono::seconds(5));
    }
    pid_ = -1;
    port_ = 0;
    if (stdoutFd_ >= 0) {
        ::close(stdoutFd_);
        stdoutFd_ = -1;
    }
    return status;
}

bool CashServerProcess::running() {
    if (pid_ <= 0) {
        return false;
    }
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child runs and its pid once it has ended. A child
    // can be reaped only once, so the status is kept in exitStatus_ for a later stop().
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exitStatus_ = statusOf(status);
        pid_ = -1;
        port_ = 0;
        if (stdoutFd_ >= 0) {
            ::close(stdoutFd_);
            stdoutFd_ = -1;
        }
        return false;
    }
    return true;
}

std::string CashServerProcess::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::string CashServerProcess::log() const {
    return readText(folder_ / "server.log");
}

nlohmann::json CashServerProcess::dump() {
    std::string out;
    std::string err;
    // A second process reads the database file, so no running server is needed.
    const int status = runToEnd({"--db", dbPath_.string(), "--dump"}, out, err);
    if (status != 0) {
        error_ = "dump failed with status " + std::to_string(status) + ": " + err;
        return nullptr;
    }
    // With exceptions off, bad input yields a discarded value, which is turned into a JSON null
    // with the raw output in error_.
    nlohmann::json parsed = nlohmann::json::parse(out, nullptr, false);
    if (parsed.is_discarded()) {
        error_ = "dump is not JSON: " + out;
        return nullptr;
    }
    return parsed;
}

// Takes a fresh dump on each call and returns the first match on all three keys. A field missing
// from a record compares as an empty string. Null can mean no match or a failed dump; only the
// latter sets error_.
nlohmann::json CashServerProcess::player(const std::string& lsn, const std::string& appid,
                                         const std::string& pid) {
    const nlohmann::json all = dump();
    if (all.is_object() && all.contains("players")) {
        for (const nlohmann::json& p : all["players"]) {
            if (p.value("lsn", "") == lsn && p.value("appid", "") == appid && p.value("pid", "") == pid) {
                return p;
            }
        }
    }
    return nullptr;
}

int CashServerProcess::runToEnd(const std::vector<std::string>& args, std::string& out, std::string& err) {
    const std::filesystem::path folder = uniqueFolder("tankorb-cash-run-");
    std::string error;
    // A descriptor of -1 selects the output file. Unlike a pipe, a file needs no draining while
    // the child runs, so large output cannot block it.
    const pid_t pid = spawn(args, -1, folder / "out", folder / "err", error);
    int status = -1;
    if (pid > 0) {
        status = waitFor(pid, std::chrono::seconds(20));
        if (status == -2) {
            ::kill(pid, SIGKILL);
            status = waitFor(pid, std::chrono::seconds(5));
        }
        out = readText(folder / "out");
        err = readText(folder / "err");
    } else {
        // When the process cannot be started, the status stays -1, `err` carries the reason and
        // `out` is left as the caller passed it.
        err = error;
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return status;
}

} // namespace testsupport

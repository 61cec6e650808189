/*
 * Forks and executes a program with its output redirected to temporary files, then polls until it
 * exits or its time runs out. The same loop watches standard error for the moment to send the
 * optional signal. The files are read into the result only after the child has been reaped, so the
 * output is complete as far as the child wrote it.
 */
#include "support/ProgramRun.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testsupport {
namespace {

std::string readAll(std::FILE* f) {
    // The child's writes moved the shared file offset, so reading has to go back to the start.
    std::rewind(f);
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, n);
    return text;
}

// What a running child has written so far. pread leaves the file offset alone, which the child
// shares (its standard error is a duplicate of this descriptor).
std::string readSoFar(std::FILE* f) {
    std::string text;
    char buffer[4096];
    off_t at = 0;
    ssize_t n;
    while ((n = pread(fileno(f), buffer, sizeof buffer, at)) > 0) {
        text.append(buffer, static_cast<size_t>(n));
        at += n;
    }
    return text;
}

} // namespace

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         std::chrono::milliseconds timeout) {
    ProgramOptions options;
    options.timeout = timeout;
    return runProgram(program, args, options);
}

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const ProgramOptions& options) {
    const std::chrono::milliseconds timeout = options.timeout;
    ProgramResult result;
    // Both outputs go to temporary files, so a chatty child never blocks on a full pipe.
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    if (!out || !err)
        return result;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fileno(out), STDOUT_FILENO);
        dup2(fileno(err), STDERR_FILENO);
        // This runs after the fork, so the parent's environment stays as it was.
        for (const auto& [name, value] : options.env) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails, and seen by the parent as status 127. _Exit skips the
        // exit handlers and stream flushing inherited from the parent.
        std::_Exit(127);
    }
    if (pid < 0)
        return result;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    for (;;) {
        // With WNOHANG the call returns 0 while the child still runs, which leaves room for the
        // signal and deadline checks.
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        // The whole text is read again on each pass, so a marker written in several pieces is
        // still found.
        if (options.signal != 0 && !result.signalSent &&
            (options.signalWhen.empty() || readSoFar(err).find(options.signalWhen) != std::string::npos)) {
            // Time spent in this callback counts towards the timeout, because the deadline was
            // fixed before the loop.
            if (options.beforeSignal)
                options.beforeSignal(int(pid));
            kill(pid, options.signal);
            result.signalSent = true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // SIGKILL cannot be caught, so this blocking wait collects the child and fills status
            // for the result.
            waitpid(pid, &status, 0);
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // An exit with code 3 gives 3, while a death by SIGKILL (9) gives 128 + 9 = 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = readAll(out);
    result.err = readAll(err);
    std::fclose(out);
    std::fclose(err);
    return result;
}

std::string gameBinaryPath() {
#ifdef TANKORB_GAME_BIN
    return TANKORB_GAME_BIN;
#else
    return std::string(TANKORB_BINARY_DIR) + "/app/tankorb";
#endif
}

} // namespace testsupport

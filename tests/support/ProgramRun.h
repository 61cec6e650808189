// Runs a program of the build as a child process to its end, for tests of whole programs: the
// exit status and what it printed on standard output and standard error.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct ProgramResult {
    int status = -1; // exit code; 128 + signal when killed; -1 when it could not start
    bool timedOut = false;
    std::string out;
    std::string err;
    bool signalSent = false;
};

struct ProgramOptions {
    std::chrono::milliseconds timeout = std::chrono::seconds(60);
    // Environment changes of the child: a value sets the variable, nullopt removes it.
    std::vector<std::pair<std::string, std::optional<std::string>>> env;
    // When `signal` is not 0, it is sent once, as soon as standard error holds `signalWhen`
    // (at once when that is empty).
    int signal = 0;
    std::string signalWhen;
    // Runs with the child's pid when the moment to signal has come, before the signal is sent
    // (a test may change the child's limits there and let it run on for a while).
    std::function<void(int pid)> beforeSignal;
};

// Runs `program` with `args`; a run longer than `timeout` is killed (timedOut set).
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         std::chrono::milliseconds timeout = std::chrono::seconds(60));
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const ProgramOptions& options);

// The game binary: TANKORB_GAME_BIN when the build defines it, else its place in the build tree.
std::string gameBinaryPath();

} // namespace testsupport

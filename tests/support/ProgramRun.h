// Runs a program of the build as a child process to its end, for tests of whole programs: the
// exit status and what it printed on standard output and standard error.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace testsupport {

struct ProgramResult {
    int status = -1; // exit code; 128 + signal when killed; -1 when it could not start
    bool timedOut = false;
    std::string out;
    std::string err;
};

// Runs `program` with `args`; a run longer than `timeout` is killed (timedOut set).
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         std::chrono::milliseconds timeout = std::chrono::seconds(60));

// The game binary: TANKORB_GAME_BIN when the build defines it, else its place in the build tree.
std::string gameBinaryPath();

} // namespace testsupport

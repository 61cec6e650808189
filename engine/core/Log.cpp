/*
 * Decides under one mutex what happens to each log line. Forced mode comes first and writes at
 * once, then a hold queues the line, and only then does the on/off switch write or drop it. Ending
 * a hold replays or discards the queue.
 */
#include "engine/core/Log.h"

#include "engine/core/StaticState.h"

#include <cstdio>
#include <deque>
#include <mutex>
#include <utility>

namespace engine {
namespace {
struct LogState {
    // Recursive: a sink may itself log (it then writes straight through).
    std::recursive_mutex mutex;
    LogSink sink;
    bool enabled = true;
    bool forced = false;
    bool held = false;
    std::deque<std::string> heldLines;
};

LogState& state() {
    // Built on first use, so code that runs during static initialisation can already log.
    static LogState s;
    return s;
}

// Caller holds the mutex.
void write(LogState& s, std::string_view line) {
    if (s.sink) {
        s.sink(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

// Caller holds the mutex. Ends the hold, writing the lines kept so far or dropping them.
void endHold(LogState& s, bool writeThem) {
    // The queue is taken out and the hold ended before writing, so a sink that logs meanwhile
    // cannot change the list being walked.
    std::deque<std::string> lines = std::exchange(s.heldLines, {});
    s.held = false;
    if (writeThem)
        for (const std::string& line : lines)
            write(s, line);
}

// Restores the default switches and drops held lines unwritten; the sink stays as it is.
StaticState::Registrar resetLog{[] {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.enabled = true;
    s.forced = false;
    s.held = false;
    s.heldLines.clear();
}};
} // namespace

void log(std::string_view line) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.forced) {
        write(s, line);
    } else if (s.held) {
        // Makes room before adding, so the queue never exceeds the limit.
        if (s.heldLines.size() >= kMaxHeldLogLines)
            s.heldLines.pop_front();
        s.heldLines.emplace_back(line);
    } else if (s.enabled) {
        write(s, line);
    }
}

LogSink setLogSink(LogSink sink) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return std::exchange(s.sink, std::move(sink));
}

void setLogEnabled(bool on) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // Set before the replay, so lines a sink logs during it follow the new setting.
    s.enabled = on;
    if (s.held)
        endHold(s, on);
}

void setLogForced(bool forced) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.forced = forced;
    if (forced && s.held)
        endHold(s, true);
}

void holdLog() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.forced)
        s.held = true;
}

bool logEnabled() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.enabled;
}

bool logForced() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.forced;
}

bool logHeld() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.held;
}

} // namespace engine

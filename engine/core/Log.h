// Plain log lines to standard error. The game logs with no levels; tests can capture lines.
//
// The log can be switched off (a release build shows a player no diagnostics) and forced on (a
// bug report or a test wants every line whatever the build). Until the program knows which
// build it is, lines can be held in memory: the first setLogEnabled() then writes them or drops
// them, so that the lines of start-up follow the same rule as the rest.
#pragma once

#include <fmt/format.h>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Writes one line (a newline is added) to the current sink, standard error by default, unless
// the log is off and not forced on. Safe from any thread.
void log(std::string_view line);

template <typename... Args>
void logf(fmt::format_string<Args...> format, Args&&... args) {
    log(fmt::format(format, std::forward<Args>(args)...));
}

// Replaces where lines go; an empty function restores standard error. Returns the previous sink.
using LogSink = std::function<void(std::string_view)>;
LogSink setLogSink(LogSink sink);

// Turns the log on or off (on by default). Ends a hold: held lines are written when on, dropped
// when off.
void setLogEnabled(bool on);
// Forced on, every line is written whatever setLogEnabled() says (held lines at once).
void setLogForced(bool forced);
// Keeps lines in memory (at most kMaxHeldLogLines; older ones go) until setLogEnabled().
void holdLog();
inline constexpr size_t kMaxHeldLogLines = 2000;

[[nodiscard]] bool logEnabled();
[[nodiscard]] bool logForced();
[[nodiscard]] bool logHeld();

} // namespace engine

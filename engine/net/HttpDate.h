// HTTP dates in the RFC 1123 form used by the "Date" header: "Sun, 06 Nov 1994 08:49:37 GMT".
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Strict: the day name (which must be the weekday of that date), a two-digit day, the month
// name, a four-digit year, "HH:MM:SS" and "GMT", single spaces, nothing before or after. Any
// other text, a field out of range (day 31 of April, hour 24, second 60), or a date the
// time_point cannot hold, gives empty.
[[nodiscard]] std::optional<std::chrono::system_clock::time_point> parseHttpDate(std::string_view text);

// The same form for an instant (sub-second part dropped).
[[nodiscard]] std::string formatHttpDate(std::chrono::system_clock::time_point t);

} // namespace engine

/*
 * Converts between the fixed-width HTTP date form in GMT and system_clock time points, using the
 * date library for the calendar arithmetic. Parsing checks the layout first, then names and
 * digits, then the calendar, so the later fixed offsets stay inside the text. Formatting drops
 * fractions of a second.
 */
#include "engine/net/HttpDate.h"

#include <array>
#include <date/date.h>
#include <fmt/format.h>

namespace engine {

using namespace std::chrono;

namespace {

// The order matters: an index here is matched against c_encoding(), which counts from Sunday as 0.
constexpr std::array<std::string_view, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Does not check the length, so the caller must ensure that pos + width lies within text. Signs
// and spaces fail, and out is written only on success.
bool readDigits(std::string_view text, size_t pos, size_t width, int& out) {
    int value = 0;
    for (size_t i = pos; i < pos + width; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

template <size_t N>
int indexOf(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

std::optional<system_clock::time_point> parseHttpDate(std::string_view text) {
    // Sun, 06 Nov 1994 08:49:37 GMT
    // 01234567890123456789012345678
    if (text.size() != 29 || text.substr(3, 2) != ", " || text[7] != ' ' || text[11] != ' ' ||
        text[16] != ' ' || text[19] != ':' || text[22] != ':' || text.substr(25) != " GMT") {
        return std::nullopt;
    }
    const int weekday = indexOf(kDays, text.substr(0, 3));
    const int month = indexOf(kMonths, text.substr(8, 3));
    int day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (weekday < 0 || month < 0 || !readDigits(text, 5, 2, day) || !readDigits(text, 12, 4, year) ||
        !readDigits(text, 17, 2, hour) || !readDigits(text, 20, 2, minute) ||
        !readDigits(text, 23, 2, second)) {
        return std::nullopt;
    }
    const date::year_month_day ymd{date::year{year}, date::month{static_cast<unsigned>(month + 1)},
                                   date::day{static_cast<unsigned>(day)}};
    // ok() rejects days such as 31 Feb. A leap second, written as 60, is refused too.
    if (!ymd.ok() || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    const date::sys_days days{ymd};
    // A weekday that contradicts the date fails: 6 Nov 1994 was a Sunday, so "Mon, 06 Nov 1994
    // 08:49:37 GMT" gives nullopt.
    if (date::weekday{days}.c_encoding() != static_cast<unsigned>(weekday)) {
        return std::nullopt;
    }
    // system_clock counts nanoseconds in 64 bits on this platform (years 1678 to 2262); a date
    // outside what it can hold would wrap around to a wrong instant.
    const seconds sinceEpoch =
        duration_cast<seconds>(days.time_since_epoch()) + hours{hour} + minutes{minute} + seconds{second};
    if (sinceEpoch > duration_cast<seconds>(system_clock::time_point::max().time_since_epoch()) ||
        sinceEpoch < duration_cast<seconds>(system_clock::time_point::min().time_since_epoch())) {
        return std::nullopt;
    }
    return system_clock::time_point(sinceEpoch);
}

std::string formatHttpDate(system_clock::time_point t) {
    // Flooring rather than truncating keeps times before 1970 right: half a second before the
    // epoch becomes -1 s, which prints as Wed, 31 Dec 1969 23:59:59 GMT.
    const auto secs = date::floor<seconds>(t);
    const auto days = date::floor<date::days>(secs);
    const date::year_month_day ymd{days};
    const date::hh_mm_ss<seconds> tod{secs - days};
    const unsigned wd = date::weekday{days}.c_encoding();
    return fmt::format("{}, {:02} {} {:04} {:02}:{:02}:{:02} GMT", kDays[wd],
                       static_cast<unsigned>(ymd.day()), kMonths[static_cast<unsigned>(ymd.month()) - 1],
                       static_cast<int>(ymd.year()), tod.hours().count(), tod.minutes().count(),
                       tod.seconds().count());
}

} // namespace engine

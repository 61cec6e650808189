/*
 * Tells the time in one of two modes: frozen while fixed_ holds a local time, otherwise the system
 * clock plus offset_. The frozen mode is kept in local time and converted to an instant on
 * request; the running mode goes the other way. A source in elapsed_ moves only the frozen time,
 * counted from elapsedBase_, so setting the time or the source also takes a new base. Stored dates
 * pass through formatLocal() and parseLocal().
 */
#include "engine/util/Clock.h"

#include <ctime>
#include <utility>

namespace engine {

using namespace std::chrono;

Clock::Clock() = default;

// Callers must have checked fixed_, which is read here untested. Frozen at 10:00:00 with a base of
// 5000 ms, a source now at 8000 ms gives 10:00:03.
Clock::LocalTime Clock::frozenNow() const {
    if (!elapsed_) {
        return *fixed_;
    }
    return *fixed_ + (elapsed_() - elapsedBase_);
}

Clock::Instant Clock::now() const {
    if (fixed_) {
        return fromLocal(frozenNow());
    }
    return system_clock::now() + offset_;
}

Clock::LocalTime Clock::localNow() const {
    if (fixed_) {
        return frozenNow();
    }
    return toLocal(system_clock::now() + offset_);
}

Clock::LocalTime Clock::today() const {
    // The floor is taken on local time, so the day changes at local midnight, not at UTC midnight.
    return LocalTime(date::floor<date::days>(localNow()));
}

void Clock::setFixed(LocalTime t) {
    fixed_ = t;
    // Without a new base, what the source had counted before this call would be added to `t`.
    if (elapsed_) {
        elapsedBase_ = elapsed_();
    }
}

void Clock::follow(ElapsedSource elapsed) {
    // The time reached so far stays: following starts (or stops) from here.
    if (fixed_) {
        // Must come before elapsed_ is replaced: frozenNow() still needs the old source and the
        // old base.
        fixed_ = frozenNow();
    }
    elapsed_ = std::move(elapsed);
    elapsedBase_ = elapsed_ ? elapsed_() : milliseconds{0};
}

// The base needs no change here, because frozenNow() adds the source's progress on top of the
// moved time.
void Clock::advance(milliseconds d) {
    if (fixed_) {
        *fixed_ += d;
    } else {
        offset_ += d;
    }
}

// The source is kept, though it has no effect while the clock runs; a later setFixed() follows it
// again.
void Clock::setOffset(milliseconds d) {
    fixed_.reset();
    offset_ = d;
}

void Clock::reset() {
    fixed_.reset();
    offset_ = milliseconds{0};
    elapsed_ = nullptr;
    elapsedBase_ = milliseconds{0};
}

Clock::LocalTime Clock::toLocal(Instant t) {
    const auto ms = time_point_cast<milliseconds>(t);
    // Floor rather than truncation keeps the remainder from 0 to 999 ms before 1970 too: -1 ms
    // becomes second -1 plus 999 ms.
    const auto secs = date::floor<seconds>(ms);
    const std::time_t tt = system_clock::to_time_t(secs);
    std::tm tm{};
    localtime_r(&tt, &tm);
    // std::tm counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2.
    const date::local_days day{date::year{tm.tm_year + 1900} /
                               date::month{static_cast<unsigned>(tm.tm_mon + 1)} /
                               date::day{static_cast<unsigned>(tm.tm_mday)}};
    return LocalTime(day) + hours{tm.tm_hour} + minutes{tm.tm_min} + seconds{tm.tm_sec} + (ms - secs);
}

Clock::Instant Clock::fromLocal(LocalTime t) {
    const auto day = date::floor<date::days>(t);
    const date::year_month_day ymd{day};
    const date::hh_mm_ss<milliseconds> tod{t - day};
    std::tm tm{};
    tm.tm_year = static_cast<int>(ymd.year()) - 1900;
    tm.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
    tm.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
    tm.tm_hour = static_cast<int>(tod.hours().count());
    tm.tm_min = static_cast<int>(tod.minutes().count());
    tm.tm_sec = static_cast<int>(tod.seconds().count());
    tm.tm_isdst = -1; // let the C library decide whether summer time applies
    const std::time_t tt = std::mktime(&tm);
    // mktime() works in whole seconds, so the milliseconds are added back afterwards.
    return Instant(time_point_cast<system_clock::duration>(system_clock::from_time_t(tt) + tod.subseconds()));
}

std::string Clock::formatLocal(LocalTime t) {
    return date::format("%F %T", date::floor<seconds>(t));
}

namespace {

// Reads exactly `width` decimal digits at `pos`; false for any other character.
bool readDigits(std::string_view text, size_t pos, size_t width, int& out) {
    // Does no bounds check: the caller must ensure that pos + width is within the text, as
    // parseLocal() does by its length test. `out` is written only on success.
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

} // namespace

std::optional<Clock::LocalTime> Clock::parseLocal(std::string_view text) {
    // YYYY-MM-DD HH:MM:SS
    // 0123456789012345678
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!readDigits(text, 0, 4, y) || !readDigits(text, 5, 2, mo) || !readDigits(text, 8, 2, d) ||
        !readDigits(text, 11, 2, h) || !readDigits(text, 14, 2, mi) || !readDigits(text, 17, 2, s)) {
        return std::nullopt;
    }
    const date::year_month_day ymd{date::year{y}, date::month{static_cast<unsigned>(mo)},
                                   date::day{static_cast<unsigned>(d)}};
    // ok() refuses days the month does not have, such as 30 February. Lower bounds need no test,
    // since plain digits cannot give a negative number.
    if (!ymd.ok() || h > 23 || mi > 59 || s > 59) {
        return std::nullopt;
    }
    return LocalTime(date::local_days{ymd}) + hours{h} + minutes{mi} + seconds{s};
}

} // namespace engine

// The device's date and time: the UTC instant and the local wall time (process time zone), which
// the game uses for day boundaries ("today") and stores as text. Tests can freeze the clock at a
// local time, or shift the real clock by an offset, and move either forward. A frozen clock can
// also be made to run with a source of elapsed time (a headless game's virtual time), so that
// the dates of a run depend on its start and its game time only, never on the wall clock.
#pragma once

#include <chrono>
#include <date/date.h>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Clock {
public:
    using Instant = std::chrono::system_clock::time_point;
    using LocalTime = date::local_time<std::chrono::milliseconds>;

    // Follows the system clock, with no offset.
    Clock();
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    [[nodiscard]] Instant now() const;
    [[nodiscard]] LocalTime localNow() const;
    // Local midnight that begins the current local day.
    [[nodiscard]] LocalTime today() const;

    // Freezes the clock at the local time `t` until setFixed/advance/reset change it; a clock
    // that follows a source (follow) runs on from `t` as the source moves.
    void setFixed(LocalTime t);
    // Elapsed time of a source the frozen clock runs with (it must never go backwards).
    using ElapsedSource = std::function<std::chrono::milliseconds()>;
    // From now on the frozen time moves by what `elapsed` adds beyond its value at this call (and
    // at every later setFixed). An empty source stops the following; reset() stops it too.
    void follow(ElapsedSource elapsed);
    [[nodiscard]] bool isFollowing() const { return static_cast<bool>(elapsed_); }
    // Moves the frozen time, or the offset of the running clock, by `d`.
    void advance(std::chrono::milliseconds d);
    // Runs the clock at the system time plus `d` (ends a freeze).
    void setOffset(std::chrono::milliseconds d);
    // Back to the plain system clock.
    void reset();
    [[nodiscard]] bool isFixed() const { return fixed_.has_value(); }

    // Conversions between instants and local wall time in the process time zone (localtime_r /
    // mktime). A local time that falls twice (end of summer time) maps to the first instant the
    // C library chooses; one that does not exist (a skipped hour) is moved as mktime moves it.
    [[nodiscard]] static LocalTime toLocal(Instant t);
    [[nodiscard]] static Instant fromLocal(LocalTime t);

    // "YYYY-MM-DD HH:MM:SS" (milliseconds dropped), the form in which dates are stored.
    [[nodiscard]] static std::string formatLocal(LocalTime t);
    // The inverse of formatLocal: empty for any text that is not exactly that form with valid
    // fields (month 1-12, a day that exists in that month, hour 0-23, minute and second 0-59).
    [[nodiscard]] static std::optional<LocalTime> parseLocal(std::string_view text);

private:
    // The frozen local time, plus what the source has added since elapsedBase_.
    [[nodiscard]] LocalTime frozenNow() const;

    std::optional<LocalTime> fixed_;
    std::chrono::milliseconds offset_{0};
    ElapsedSource elapsed_;
    std::chrono::milliseconds elapsedBase_{0};
};

} // namespace engine

/*
 * Checks a clock that can show the system time, run at an offset from it, stand still at a fixed
 * time, or move with a source of elapsed milliseconds. Two helpers build the expected values, one
 * as wall-clock times and one as UTC instants, so each conversion is compared with a date written
 * out in full. The fixture switches the process to one known time zone before each test and
 * restores the old setting afterwards. Fixed and source-driven times are compared exactly, while
 * comparisons with the system clock allow two seconds. The last test covers the text form in which
 * local times are written and read back.
 */
#include "engine/util/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

using namespace std::chrono;
using engine::Clock;

// Counts from local midnight without any zone conversion, so the result is the wall-clock time as
// written, whatever TZ says.
Clock::LocalTime local(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return Clock::LocalTime(date::local_days{date::year{y} / date::month{mo} / date::day{d}}) + hours{h} +
           minutes{mi} + seconds{s} + milliseconds{ms};
}

// sys_days counts in UTC, so these instants do not depend on TZ either. That makes them an
// independent check on the conversions.
Clock::Instant utc(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
    return Clock::Instant(date::sys_days{date::year{y} / date::month{mo} / date::day{d}}) + hours{h} +
           minutes{mi} + seconds{s};
}

// Runs each test in a known time zone (Central Europe, with summer time) and restores the
// process's own afterwards.
class ClockTest : public testing::Test {
protected:
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) {
            // Copied into a string, because the pointer from getenv may become invalid once setenv
            // changes the variable.
            savedTz_ = tz;
        }
        setenv("TZ", "Europe/Berlin", 1);
        // Makes the C library read TZ again; changing the variable alone may leave the old zone in
        // use.
        tzset();
    }
    void TearDown() override {
        if (savedTz_) {
            setenv("TZ", savedTz_->c_str(), 1);
        } else {
            // An unset TZ is not the same as an empty one, so a variable that was absent must be
            // removed again.
            unsetenv("TZ");
        }
        tzset();
    }

private:
    // Empty when TZ was not set before the test.
    std::optional<std::string> savedTz_;
};

TEST_F(ClockTest, ConvertsBetweenInstantsAndLocalTimeInWinterAndSummer) {
    struct Case {
        Clock::Instant instant;
        Clock::LocalTime wall;
    };
    // None of the times lies in the hours around a clock change, where a wall time can occur twice
    // or not at all, so the way back has a single answer.
    const Case cases[] = {
        {utc(2024, 1, 15, 12, 0, 0), local(2024, 1, 15, 13, 0, 0)},  // UTC+1
        {utc(2024, 7, 15, 12, 0, 0), local(2024, 7, 15, 14, 0, 0)},  // UTC+2
        {utc(2023, 12, 31, 23, 30, 5), local(2024, 1, 1, 0, 30, 5)}, // across the new year
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Clock::toLocal(c.instant), c.wall) << Clock::formatLocal(c.wall);
        EXPECT_EQ(Clock::fromLocal(c.wall), c.instant) << Clock::formatLocal(c.wall);
    }
    // Milliseconds survive both ways.
    const auto withMs = utc(2024, 3, 1, 8, 0, 0) + milliseconds{250};
    EXPECT_EQ(Clock::fromLocal(Clock::toLocal(withMs)), withMs);
}

TEST_F(ClockTest, FixedClockIsFrozenAndAdvancesAcrossMidnight) {
    Clock clock;
    clock.setFixed(local(2024, 2, 28, 23, 59, 30));
    EXPECT_TRUE(clock.isFixed());
    EXPECT_EQ(clock.localNow(), local(2024, 2, 28, 23, 59, 30));
    EXPECT_EQ(clock.localNow(), clock.localNow());
    // February is winter time, UTC+1, so 23:59:30 on the wall is 22:59:30 UTC.
    EXPECT_EQ(clock.now(), utc(2024, 2, 28, 22, 59, 30));
    // today() is the local midnight that began the current day, not a separate date type.
    EXPECT_EQ(clock.today(), local(2024, 2, 28));

    // 23:59:30 plus 45 s is 00:00:15 on the next day, and advancing leaves the clock otherwise
    // frozen.
    clock.advance(seconds{45});
    EXPECT_EQ(clock.localNow(), local(2024, 2, 29, 0, 0, 15));
    EXPECT_EQ(clock.today(), local(2024, 2, 29)); // leap day
    clock.advance(hours{24});
    EXPECT_EQ(clock.today(), local(2024, 3, 1));
}

TEST_F(ClockTest, FollowingClockRunsWithItsSourceFromWhereItStood) {
    milliseconds elapsed{5000}; // the source has already run before the clock follows it
    Clock clock;
    clock.setFixed(local(2026, 3, 1, 23, 59, 0));
    // The source is read through a reference, so the test moves time simply by raising elapsed.
    // Its reading at this moment, 5000 ms, becomes the zero point.
    clock.follow([&elapsed] { return elapsed; });
    EXPECT_TRUE(clock.isFollowing());
    EXPECT_EQ(clock.localNow(), local(2026, 3, 1, 23, 59, 0)) << "the source's past does not count";

    // Each step: the source moves by `step`, or the clock is advanced or set; then the time.
    struct Step {
        const char* what;
        milliseconds sourceStep;
        milliseconds advance;
        std::optional<Clock::LocalTime> set;
        Clock::LocalTime expected;
    };
    const Step steps[] = {
        {"the source runs 30 s", seconds{30}, {}, {}, local(2026, 3, 1, 23, 59, 30)},
        {"across midnight", seconds{45}, {}, {}, local(2026, 3, 2, 0, 0, 15)},
        {"a day forward by advance", {}, hours{24}, {}, local(2026, 3, 3, 0, 0, 15)},
        {"and the source still counts", milliseconds{1500}, {}, {}, local(2026, 3, 3, 0, 0, 16, 500)},
        {"set anew: runs on from the new time", {}, {}, local(2027, 1, 1, 8), local(2027, 1, 1, 8)},
        {"the source after the new time", minutes{2}, {}, {}, local(2027, 1, 1, 8, 2)},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // The source moves first, then the clock is advanced or set. Each row uses just one of the
        // three, and the rows build on each other: 23:59:00 plus 30 s, then plus 45 s, gives
        // 00:00:15 on the next day.
        elapsed += s.sourceStep;
        if (s.advance.count() != 0) {
            clock.advance(s.advance);
        }
        if (s.set) {
            // Setting the time while a source is followed does not freeze the clock: it takes the
            // present reading as the new start, so two more minutes of the source turn 08:00 into
            // 08:02.
            clock.setFixed(*s.set);
        }
        EXPECT_EQ(clock.localNow(), s.expected) << Clock::formatLocal(clock.localNow());
        // The expected day is the expected time rounded down to midnight.
        EXPECT_EQ(clock.today(), Clock::LocalTime(date::floor<date::days>(s.expected)));
        EXPECT_EQ(clock.now(), Clock::fromLocal(s.expected));
    }

    // Stopping keeps the time reached; the source no longer moves it.
    clock.follow(nullptr);
    EXPECT_FALSE(clock.isFollowing());
    elapsed += hours{5};
    EXPECT_EQ(clock.localNow(), local(2027, 1, 1, 8, 2));

    // reset() forgets the source as well.
    clock.follow([&elapsed] { return elapsed; });
    clock.reset();
    EXPECT_FALSE(clock.isFollowing());
    EXPECT_FALSE(clock.isFixed());
}

TEST_F(ClockTest, OffsetClockRunsAheadOfTheSystemClockAndResetReturnsToIt) {
    Clock clock;
    // Allows for the time that passes between the two readings of the system clock and for slow
    // machines.
    auto near = [](Clock::Instant a, Clock::Instant b) {
        return abs(duration_cast<milliseconds>(a - b)) < seconds{2};
    };
    EXPECT_FALSE(clock.isFixed());
    EXPECT_TRUE(near(clock.now(), system_clock::now()));

    clock.setOffset(hours{-30});
    EXPECT_TRUE(near(clock.now(), system_clock::now() - hours{30}));
    // Advancing adds to the offset: 30 hours behind plus 6 hours leaves 24 hours behind.
    clock.advance(hours{6});
    EXPECT_TRUE(near(clock.now(), system_clock::now() - hours{24}));
    EXPECT_TRUE(abs(clock.localNow() - Clock::toLocal(system_clock::now() - hours{24})) < seconds{2});

    clock.setFixed(local(2030, 1, 1));
    clock.setOffset(minutes{0}); // ends the freeze
    EXPECT_FALSE(clock.isFixed());
    clock.setFixed(local(2030, 1, 1));
    // The clock is frozen again just above, so that reset() is seen to end the freeze by itself.
    clock.reset();
    EXPECT_FALSE(clock.isFixed());
    EXPECT_TRUE(near(clock.now(), system_clock::now()));
}

TEST_F(ClockTest, FormatsAndParsesTheStoredForm) {
    // The 999 ms are cut off, not rounded up to the next second.
    EXPECT_EQ(Clock::formatLocal(local(2024, 2, 9, 7, 5, 3, 999)), "2024-02-09 07:05:03");
    struct Case {
        const char* text;
        std::optional<Clock::LocalTime> expected;
    };
    // Rows with nullopt must be refused outright. They cover days that do not exist, values out of
    // range such as hour 24 or second 60, and any departure from the fixed layout, including a
    // single extra space or a missing leading zero.
    const Case cases[] = {
        {"2024-02-29 23:59:59", local(2024, 2, 29, 23, 59, 59)},
        {"2000-01-01 00:00:00", local(2000, 1, 1)},
        {"1999-12-31 12:34:56", local(1999, 12, 31, 12, 34, 56)},
        {"2023-02-29 10:00:00", std::nullopt}, // not a leap year
        {"2024-13-01 10:00:00", std::nullopt},
        {"2024-00-10 10:00:00", std::nullopt},
        {"2024-04-31 10:00:00", std::nullopt},
        {"2024-04-00 10:00:00", std::nullopt},
        {"2024-04-10 24:00:00", std::nullopt},
        {"2024-04-10 23:60:00", std::nullopt},
        {"2024-04-10 23:59:60", std::nullopt},
        {"2024-04-10 10:00:00x", std::nullopt},
        {"2024-04-10 10:00:00 ", std::nullopt},
        {" 2024-04-10 10:00:00", std::nullopt},
        {"2024-04-10T10:00:00", std::nullopt},
        {"2024-4-10 10:00:00", std::nullopt},
        {"2024-04-10 10:00", std::nullopt},
        {"+024-04-10 10:00:00", std::nullopt},
        {"2024-04-1a 10:00:00", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Clock::parseLocal(c.text), c.expected) << '"' << c.text << '"';
        // A text that is accepted must come back unchanged when formatted, so reading and writing
        // agree on one form.
        if (c.expected) {
            EXPECT_EQ(Clock::formatLocal(*c.expected), c.text);
        }
    }
}

} // namespace

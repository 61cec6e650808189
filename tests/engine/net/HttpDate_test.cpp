/*
 * Checks that the HTTP date parser accepts one exact layout and gives an empty optional for
 * anything else, and that the formatter writes that same layout. Accepted dates are compared with
 * fixed Unix times and then formatted back, so the two functions must agree on every character.
 */
#include "engine/net/HttpDate.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace std::chrono;

TEST(HttpDateTest, ParsesOnlyStrictRfc1123Dates) {
    struct Case {
        const char* text;
        // Empty means the text must be refused. A plain 0 could not say that, since it is the
        // valid result for the start of 1970.
        std::optional<long long> unixSeconds;
    };
    // The leap day passes for 2024 and fails for 2023; 1709251199 is the last second before 1
    // March 2024. If the clock counts nanoseconds in 64 bits, it reaches about 292 years either
    // side of 1970, so 2200 fits while 1600 and 9999 do not.
    const Case cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
        {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
        {"Thu, 29 Feb 2024 23:59:59 GMT", 1709251199},
        {"Wed, 31 Dec 2200 23:59:59 GMT", 7289654399},
        {"Sat, 01 Jan 2000 12:00:00 GMT", 946728000},
        // wrong day name for the date, unknown names, wrong case
        {"Mon, 06 Nov 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 06 Nv 1994 08:49:37 GMT", std::nullopt},
        {"sun, 06 Nov 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 06 NOV 1994 08:49:37 GMT", std::nullopt},
        // out-of-range fields
        {"Fri, 31 Apr 1994 08:49:37 GMT", std::nullopt},
        {"Thu, 29 Feb 2023 08:49:37 GMT", std::nullopt},
        {"Sun, 00 Nov 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 24:00:00 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 08:60:37 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 08:49:60 GMT", std::nullopt},
        // beyond what a system_clock time point holds (it would wrap around)
        {"Fri, 31 Dec 9999 23:59:59 GMT", std::nullopt},
        {"Mon, 01 Jan 1600 00:00:00 GMT", std::nullopt},
        // other forms and damaged text
        {"Sunday, 06-Nov-94 08:49:37 GMT", std::nullopt},
        {"Sun Nov  6 08:49:37 1994", std::nullopt},
        {"Sun, 6 Nov 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 06 Nov 94 08:49:37 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 08:49:37 UTC", std::nullopt},
        {"Sun, 06 Nov 1994 08:49:37 +0000", std::nullopt},
        {"Sun, 06 Nov 1994 08:49:37 GMT ", std::nullopt},
        {" Sun, 06 Nov 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 08:49:37 GMTx", std::nullopt},
        {"Sun,  6 Nov 1994 08:49:37 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 8:49:37 GMT", std::nullopt},
        {"Sun, 06 Nov 1994 08-49-37 GMT", std::nullopt},
        {"Sun, -6 Nov 1994 08:49:37 GMT", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = engine::parseHttpDate(c.text);
        // This stops the test on a mismatch, so the expected value is dereferenced below only when
        // it exists.
        ASSERT_EQ(parsed.has_value(), c.unixSeconds.has_value()) << '"' << c.text << '"';
        if (parsed) {
            EXPECT_EQ(duration_cast<seconds>(parsed->time_since_epoch()).count(), *c.unixSeconds) << c.text;
            EXPECT_EQ(engine::formatHttpDate(*parsed), c.text);
        }
    }
}

// The fraction is cut off, not rounded: 37.999 seconds still prints as 37.
TEST(HttpDateTest, FormatDropsTheSubSecondPart) {
    const auto t = system_clock::time_point(seconds{784111777}) + milliseconds{999};
    EXPECT_EQ(engine::formatHttpDate(t), "Sun, 06 Nov 1994 08:49:37 GMT");
}

} // namespace

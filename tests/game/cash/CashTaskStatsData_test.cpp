// CashTaskStatsData: the six counters under their own names, and a damaged stored object read
// without throwing.
#include "game/cash/CashTaskStatsData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Tankorb {
namespace {

TEST(CashTaskStatsDataTest, CountersRoundTripUnderTheirNames) {
    // Six different values, so two counters swapped in writing or reading would show up.
    CashTaskStatsData stats;
    stats.sign = 1;
    stats.airdrop = 2;
    stats.stage_tz = 3;
    stats.buffer_zengyi = 4;
    stats.choujiang = 5;
    stats.skill_hole = 6;
    const nlohmann::json j = stats.ToJson();
    // Compared as parsed values, not as text, so the order of the members does not matter, while a
    // renamed, missing or additional key fails.
    EXPECT_EQ(j,
              nlohmann::json::parse(
                  R"({"sign":1,"airdrop":2,"stage_tz":3,"buffer_zengyi":4,"choujiang":5,"skill_hole":6})"));
    const CashTaskStatsData back = CashTaskStatsData::FromJson(j);
    EXPECT_EQ(back.sign, 1);
    EXPECT_EQ(back.airdrop, 2);
    EXPECT_EQ(back.stage_tz, 3);
    EXPECT_EQ(back.buffer_zengyi, 4);
    EXPECT_EQ(back.choujiang, 5);
    EXPECT_EQ(back.skill_hole, 6);
}

TEST(CashTaskStatsDataTest, MissingOrDamagedCountersReadAsZero) {
    // A root that is not an object reads like an empty one. A member of the wrong kind is dropped
    // rather than converted: "3" does not become 3, 1.5 is not cut to 1, and 99999999999, too
    // large for a 32-bit int, is not wrapped.
    const char* cases[] = {
        R"({})",
        R"([1, 2])",
        R"("sign")",
        R"({"sign": "3", "stage_tz": null, "skill_hole": 1.5})",
        R"({"sign": 99999999999})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const CashTaskStatsData stats = CashTaskStatsData::FromJson(nlohmann::json::parse(text));
        EXPECT_EQ(stats.sign, 0);
        EXPECT_EQ(stats.stage_tz, 0);
        EXPECT_EQ(stats.skill_hole, 0);
    }
    // The good members of a partly damaged object are kept.
    EXPECT_EQ(CashTaskStatsData::FromJson(nlohmann::json::parse(R"({"sign": "x", "stage_tz": 4})")).stage_tz,
              4);
}

} // namespace
} // namespace Tankorb

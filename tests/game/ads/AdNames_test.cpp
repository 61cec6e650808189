// AdNames: every placement is a distinct name, and every rewarded-video placement has its
// analytics name (GameTJ), so no video's events go out unlabelled.
#include "game/ads/AdNames.h"
#include "game/analytics/GameTJ.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using Tankorb::AdNames;

namespace {

#define PLACEMENT(name) std::pair<std::string_view, std::string_view>(#name, AdNames::name)

const std::vector<std::pair<std::string_view, std::string_view>>& placements() {
    static const std::vector<std::pair<std::string_view, std::string_view>> all{
        PLACEMENT(VIDEO_SIGN_DOUBLE),
        PLACEMENT(VIDEO_CHOUJIANG_FREE),
        PLACEMENT(VIDEO_AIRDROP_FREE),
        PLACEMENT(VIDEO_LVCHENG_FREE_USE),
        PLACEMENT(VIDEO_SPEED),
        PLACEMENT(VIDEO_TANK_FREE_LEVEL_UP),
        PLACEMENT(VIDEO_FREE_GOLD),
        PLACEMENT(VIDEO_FREE_TANK),
        PLACEMENT(VIDEO_FREE_DIAMOND),
        PLACEMENT(VIDEO_TANK_FREE_USE),
        PLACEMENT(VIDEO_AMMO_FREE_USE),
        PLACEMENT(VIDEO_FREE_SKILL),
        PLACEMENT(VIDEO_BATTLE_FAIL),
        PLACEMENT(VIDEO_OFFLINE_REWARD),
        PLACEMENT(VIDEO_BATTLE_SUCC),
        PLACEMENT(VIDEO_NEED_MORE_GOLD),
        PLACEMENT(VIDEO_FREE_ENERGY_BOTTLE),
        PLACEMENT(VIDEO_TZ_START),
        PLACEMENT(VIDEO_TZ_DOUBLE),
        PLACEMENT(VIDEO_ENDLESS_DOUBLE),
        PLACEMENT(VIDEO_ROBOT_FREE_USE),
        PLACEMENT(VIDEO_CASH_UNLOCK_TANK),
        PLACEMENT(VIDEO_CASH_ENDLESS_NEW_SCORE),
        PLACEMENT(VIDEO_ENTER_ENDLESS),
        PLACEMENT(VIDEO_SUPER_LUCKY),
        PLACEMENT(VIDEO_SUPER_LUCKY_DOUBLE),
        PLACEMENT(VIDEO_CASH_ENDLESS_EACH_NEW_SCORE),
        PLACEMENT(VIDEO_DOUBLE_CASH_POINT_FROM_LEVEL),
        PLACEMENT(VIDEO_DOUBLE_CASH_POINT_FROM_NORMAL_MODE),
        PLACEMENT(VIDEO_DOUBLE_CASH_POINT_FROM_LAB_TASK),
        PLACEMENT(VIDEO_CASH_TASK),
        PLACEMENT(PLAQUE_LEVEL_FAIL),
        PLACEMENT(PLAQUE_LEVEL_WIN),
        PLACEMENT(PLAQUE_EXIT_GAME),
        PLACEMENT(PLAQUE_PAUSE_GAME),
        PLACEMENT(PLAQUE_TZ_SUCC),
        PLACEMENT(PLAQUE_TZ_FAIL),
        PLACEMENT(PLAQUE_ENDLESS_RESULT),
        PLACEMENT(YUANS_BATTLE_RESULT),
        PLACEMENT(YUANS_MSG),
        PLACEMENT(YUANS_TX_MSG),
        PLACEMENT(BANNER_BANNER),
    };
    return all;
}

#undef PLACEMENT

TEST(AdNamesTest, EveryPlacementIsADistinctName) {
    std::set<std::string_view> seen;
    for (const auto& [constant, value] : placements()) {
        EXPECT_FALSE(value.empty()) << constant;
        EXPECT_TRUE(seen.insert(value).second) << constant << " repeats \"" << value << "\"";
    }
}

TEST(AdNamesTest, EveryVideoPlacementHasAnAnalyticsNameAndOnlyThoseDo) {
    size_t videos = 0;
    for (const auto& [constant, value] : placements()) {
        const bool video = constant.substr(0, 6) == "VIDEO_";
        videos += video ? 1 : 0;
        EXPECT_EQ(!Tankorb::GameTJ::videoAdEventId(value).empty(), video) << constant;
    }
    EXPECT_EQ(videos, Tankorb::GameTJ::videoAdEvents().size())
        << "the analytics table names no other placement";
}

} // namespace

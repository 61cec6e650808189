// AdNames: every placement has the name the SDK knows it by (the placement table of the
// advertising design, written out here), every placement is a distinct name, and every
// rewarded-video placement has its analytics name (GameTJ), so no video's events go out
// unlabelled.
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

// Checks the placement constants through two tables: a list of name and value pairs, and a pinned
// table that adds the expected literal. The first test compares values with literals and then the
// two tables' names index by index, so that the later checks, which walk only the pair list, cover
// the same constants. A new placement therefore goes into both tables at the same position and
// raises the pinned count. A video placement needs its entry in GameTJ's table as well.
#define PLACEMENT(name) std::pair<std::string_view, std::string_view>(#name, AdNames::name)

// The macro turns the constant's own spelling into the first half of the pair, so name and value
// cannot drift apart: PLACEMENT(VIDEO_SPEED) gives "VIDEO_SPEED" with "fast_mfzs". The list is
// built on the first call and shared by reference afterwards.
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

// The placement table as the advertising design gives it: constant, its value, the SDK's name.
struct Pinned {
    // Typed by hand and used to label failures; it must match the spelling that placements() has
    // at the same index.
    std::string_view constant;
    // Read from AdNames, so it follows any edit made there.
    std::string_view value;
    // A literal of its own, not taken from AdNames. That independence is what makes an accidental
    // change of a constant fail the test.
    std::string_view expected;
};

// The order counts: rows are compared with placements() by index, so a row moved in one table
// alone fails although both still hold the same constants.
const std::vector<Pinned>& pinnedPlacements() {
    static const std::vector<Pinned> all{
        {"VIDEO_SIGN_DOUBLE", AdNames::VIDEO_SIGN_DOUBLE, "sign_mfzs"},
        {"VIDEO_CHOUJIANG_FREE", AdNames::VIDEO_CHOUJIANG_FREE, "rotary_mfzs"},
        {"VIDEO_AIRDROP_FREE", AdNames::VIDEO_AIRDROP_FREE, "buff_mfzs"},
        {"VIDEO_LVCHENG_FREE_USE", AdNames::VIDEO_LVCHENG_FREE_USE, "home_mfzs"},
        {"VIDEO_SPEED", AdNames::VIDEO_SPEED, "fast_mfzs"},
        {"VIDEO_TANK_FREE_LEVEL_UP", AdNames::VIDEO_TANK_FREE_LEVEL_UP, "level_up_mfzs"},
        {"VIDEO_FREE_GOLD", AdNames::VIDEO_FREE_GOLD, "goal_mfzs"},
        {"VIDEO_FREE_TANK", AdNames::VIDEO_FREE_TANK, "tank_mfzs"},
        {"VIDEO_FREE_DIAMOND", AdNames::VIDEO_FREE_DIAMOND, "gift_mfzs"},
        {"VIDEO_TANK_FREE_USE", AdNames::VIDEO_TANK_FREE_USE, "skin"},
        {"VIDEO_AMMO_FREE_USE", AdNames::VIDEO_AMMO_FREE_USE, "box_mfzs"},
        {"VIDEO_FREE_SKILL", AdNames::VIDEO_FREE_SKILL, "dj_mfzs"},
        {"VIDEO_BATTLE_FAIL", AdNames::VIDEO_BATTLE_FAIL, "level_fail_mfzs"},
        {"VIDEO_OFFLINE_REWARD", AdNames::VIDEO_OFFLINE_REWARD, "double_mfzs"},
        {"VIDEO_BATTLE_SUCC", AdNames::VIDEO_BATTLE_SUCC, "level_win_mfzs"},
        {"VIDEO_NEED_MORE_GOLD", AdNames::VIDEO_NEED_MORE_GOLD, "add_fruit_mfzs"},
        {"VIDEO_FREE_ENERGY_BOTTLE", AdNames::VIDEO_FREE_ENERGY_BOTTLE, "mission_mfzs"},
        {"VIDEO_TZ_START", AdNames::VIDEO_TZ_START, "double_speed_mfzs"},
        {"VIDEO_TZ_DOUBLE", AdNames::VIDEO_TZ_DOUBLE, "activity_mfzs"},
        {"VIDEO_ENDLESS_DOUBLE", AdNames::VIDEO_ENDLESS_DOUBLE, "pass_mfzs"},
        {"VIDEO_ROBOT_FREE_USE", AdNames::VIDEO_ROBOT_FREE_USE, "item_mfzs"},
        {"VIDEO_CASH_UNLOCK_TANK", AdNames::VIDEO_CASH_UNLOCK_TANK, "qhb"},
        {"VIDEO_CASH_ENDLESS_NEW_SCORE", AdNames::VIDEO_CASH_ENDLESS_NEW_SCORE, "award_video"},
        {"VIDEO_ENTER_ENDLESS", AdNames::VIDEO_ENTER_ENDLESS, "extra_mfzs"},
        {"VIDEO_SUPER_LUCKY", AdNames::VIDEO_SUPER_LUCKY, "activity_video"},
        {"VIDEO_SUPER_LUCKY_DOUBLE", AdNames::VIDEO_SUPER_LUCKY_DOUBLE, "rank_energy_mfzs"},
        {"VIDEO_CASH_ENDLESS_EACH_NEW_SCORE", AdNames::VIDEO_CASH_ENDLESS_EACH_NEW_SCORE, "level_continue"},
        {"VIDEO_DOUBLE_CASH_POINT_FROM_LEVEL", AdNames::VIDEO_DOUBLE_CASH_POINT_FROM_LEVEL,
         "double_goal_mfzs"},
        {"VIDEO_DOUBLE_CASH_POINT_FROM_NORMAL_MODE", AdNames::VIDEO_DOUBLE_CASH_POINT_FROM_NORMAL_MODE,
         "js_new"},
        {"VIDEO_DOUBLE_CASH_POINT_FROM_LAB_TASK", AdNames::VIDEO_DOUBLE_CASH_POINT_FROM_LAB_TASK,
         "boat_mfzs"},
        {"VIDEO_CASH_TASK", AdNames::VIDEO_CASH_TASK, "add_vice_mfzs"},
        {"PLAQUE_LEVEL_FAIL", AdNames::PLAQUE_LEVEL_FAIL, "level_fail"},
        {"PLAQUE_LEVEL_WIN", AdNames::PLAQUE_LEVEL_WIN, "level_win"},
        {"PLAQUE_EXIT_GAME", AdNames::PLAQUE_EXIT_GAME, "exit_game"},
        {"PLAQUE_PAUSE_GAME", AdNames::PLAQUE_PAUSE_GAME, "pause"},
        {"PLAQUE_TZ_SUCC", AdNames::PLAQUE_TZ_SUCC, "game_win"},
        {"PLAQUE_TZ_FAIL", AdNames::PLAQUE_TZ_FAIL, "game_fail"},
        {"PLAQUE_ENDLESS_RESULT", AdNames::PLAQUE_ENDLESS_RESULT, "game_keep"},
        {"YUANS_BATTLE_RESULT", AdNames::YUANS_BATTLE_RESULT, "yuans"},
        {"YUANS_MSG", AdNames::YUANS_MSG, "load_msg"},
        {"YUANS_TX_MSG", AdNames::YUANS_TX_MSG, "tx_msg"},
        {"BANNER_BANNER", AdNames::BANNER_BANNER, "banner"},
    };
    return all;
}

TEST(AdNamesTest, EveryPlacementHasTheNameTheSdkKnowsItBy) {
    // 42 is 31 videos, 7 plaques, 3 native placements and 1 banner. The count stops a row from
    // being dropped from both tables unnoticed.
    ASSERT_EQ(pinnedPlacements().size(), 42u);
    for (const Pinned& p : pinnedPlacements())
        EXPECT_EQ(p.value, p.expected) << p.constant;
    // The table above and the list the other checks walk name the same constants.
    ASSERT_EQ(placements().size(), pinnedPlacements().size());
    // The size check above is fatal, which keeps this index inside both tables.
    for (size_t i = 0; i < placements().size(); ++i)
        EXPECT_EQ(placements()[i].first, pinnedPlacements()[i].constant);
}

TEST(AdNamesTest, EveryPlacementIsADistinctName) {
    // Only exact repeats count: "level_win" and "level_win_mfzs" are two names, although one
    // begins with the other.
    std::set<std::string_view> seen;
    for (const auto& [constant, value] : placements()) {
        // The set alone would accept a single empty value as distinct, so emptiness is checked
        // separately.
        EXPECT_FALSE(value.empty()) << constant;
        EXPECT_TRUE(seen.insert(value).second) << constant << " repeats \"" << value << "\"";
    }
}

TEST(AdNamesTest, EveryVideoPlacementHasAnAnalyticsNameAndOnlyThoseDo) {
    size_t videos = 0;
    for (const auto& [constant, value] : placements()) {
        // The kind is read from the constant's name because the value does not reveal it: "skin"
        // and "qhb" are videos without the common "_mfzs" ending. For a name shorter than six
        // characters substr returns what there is, so the comparison is simply false.
        const bool video = constant.substr(0, 6) == "VIDEO_";
        videos += video ? 1 : 0;
        // Comparing two booleans checks both directions at once: VIDEO_SPEED must have an
        // analytics name, and BANNER_BANNER must get an empty one.
        EXPECT_EQ(!Tankorb::GameTJ::videoAdEventId(value).empty(), video) << constant;
    }
    // The loop finds each video in the analytics table, and the values are distinct by the test
    // above. Equal sizes, 31 on both sides, then leave no room for an entry that belongs to no
    // video.
    EXPECT_EQ(videos, Tankorb::GameTJ::videoAdEvents().size())
        << "the analytics table names no other placement";
}

} // namespace

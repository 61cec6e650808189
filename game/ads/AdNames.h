// Every ad placement of the game: the names the SDK knows them by. VIDEO_ are rewarded videos
// (each has an analytics name in GameTJ), PLAQUE_ interstitials, YUANS_ native ads, BANNER_ the
// battle banner.
#pragma once

#include <string_view>

namespace Tankorb {

// Holds the placement strings as compile-time constants, so a placement is written once and shared
// by the code that opens, closes or reports it. The constant and its string often differ in
// wording, so search for both when tracing a placement. Each VIDEO_ string is also a key of
// GameTJ::videoAdEvents(): change one here without the other and its analytics label becomes
// empty. The other groups have no entry in that table.
class AdNames {
public:
    AdNames() = delete;

    // The suffix "_mfzs" is common but not a rule: "skin", "qhb", "award_video" and "js_new" are
    // rewarded videos too, so the kind of an ad can't be told from its string.
    static constexpr std::string_view VIDEO_SIGN_DOUBLE = "sign_mfzs";
    static constexpr std::string_view VIDEO_CHOUJIANG_FREE = "rotary_mfzs";
    static constexpr std::string_view VIDEO_AIRDROP_FREE = "buff_mfzs";
    static constexpr std::string_view VIDEO_LVCHENG_FREE_USE = "home_mfzs";
    static constexpr std::string_view VIDEO_SPEED = "fast_mfzs";
    static constexpr std::string_view VIDEO_TANK_FREE_LEVEL_UP = "level_up_mfzs";
    static constexpr std::string_view VIDEO_FREE_GOLD = "goal_mfzs";
    static constexpr std::string_view VIDEO_FREE_TANK = "tank_mfzs";
    static constexpr std::string_view VIDEO_FREE_DIAMOND = "gift_mfzs";
    static constexpr std::string_view VIDEO_TANK_FREE_USE = "skin";
    static constexpr std::string_view VIDEO_AMMO_FREE_USE = "box_mfzs";
    static constexpr std::string_view VIDEO_FREE_SKILL = "dj_mfzs";
    // Differs from PLAQUE_LEVEL_FAIL, "level_fail", only by the suffix; the same holds for
    // VIDEO_BATTLE_SUCC and PLAQUE_LEVEL_WIN. Mixing them up compiles but names another kind of
    // ad.
    static constexpr std::string_view VIDEO_BATTLE_FAIL = "level_fail_mfzs";
    static constexpr std::string_view VIDEO_OFFLINE_REWARD = "double_mfzs";
    static constexpr std::string_view VIDEO_BATTLE_SUCC = "level_win_mfzs";
    static constexpr std::string_view VIDEO_NEED_MORE_GOLD = "add_fruit_mfzs";
    static constexpr std::string_view VIDEO_FREE_ENERGY_BOTTLE = "mission_mfzs";
    static constexpr std::string_view VIDEO_TZ_START = "double_speed_mfzs";
    static constexpr std::string_view VIDEO_TZ_DOUBLE = "activity_mfzs";
    static constexpr std::string_view VIDEO_ENDLESS_DOUBLE = "pass_mfzs";
    static constexpr std::string_view VIDEO_ROBOT_FREE_USE = "item_mfzs";
    static constexpr std::string_view VIDEO_CASH_UNLOCK_TANK = "qhb";
    static constexpr std::string_view VIDEO_CASH_ENDLESS_NEW_SCORE = "award_video";
    static constexpr std::string_view VIDEO_ENTER_ENDLESS = "extra_mfzs";
    // Reported under the same analytics name as VIDEO_TZ_DOUBLE, "kwib_AD_activity", although the
    // two are separate placements.
    static constexpr std::string_view VIDEO_SUPER_LUCKY = "activity_video";
    static constexpr std::string_view VIDEO_SUPER_LUCKY_DOUBLE = "rank_energy_mfzs";
    static constexpr std::string_view VIDEO_CASH_ENDLESS_EACH_NEW_SCORE = "level_continue";
    // Easily confused with "double_mfzs" (VIDEO_OFFLINE_REWARD) and "goal_mfzs" (VIDEO_FREE_GOLD),
    // which are placements of their own.
    static constexpr std::string_view VIDEO_DOUBLE_CASH_POINT_FROM_LEVEL = "double_goal_mfzs";
    static constexpr std::string_view VIDEO_DOUBLE_CASH_POINT_FROM_NORMAL_MODE = "js_new";
    static constexpr std::string_view VIDEO_DOUBLE_CASH_POINT_FROM_LAB_TASK = "boat_mfzs";
    static constexpr std::string_view VIDEO_CASH_TASK = "add_vice_mfzs";

    static constexpr std::string_view PLAQUE_LEVEL_FAIL = "level_fail";
    static constexpr std::string_view PLAQUE_LEVEL_WIN = "level_win";
    static constexpr std::string_view PLAQUE_EXIT_GAME = "exit_game";
    static constexpr std::string_view PLAQUE_PAUSE_GAME = "pause";
    static constexpr std::string_view PLAQUE_TZ_SUCC = "game_win";
    static constexpr std::string_view PLAQUE_TZ_FAIL = "game_fail";
    static constexpr std::string_view PLAQUE_ENDLESS_RESULT = "game_keep";

    static constexpr std::string_view YUANS_BATTLE_RESULT = "yuans";
    static constexpr std::string_view YUANS_MSG = "load_msg";
    static constexpr std::string_view YUANS_TX_MSG = "tx_msg";

    static constexpr std::string_view BANNER_BANNER = "banner";
};

} // namespace Tankorb

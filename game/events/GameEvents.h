// The names of the game's events on the event bus. Each constant's value is its own name.
// Unless noted, an event carries no argument (an empty std::any).
#pragma once

#include <string_view>

namespace Tankorb {

class GameEvents {
public:
    GameEvents() = delete;

    // A window opened; sender: the window.
    static constexpr std::string_view WINDOW_OPENED = "WINDOW_OPENED";
    static constexpr std::string_view PLAYER_INFO_UPDATED = "PLAYER_INFO_UPDATED";
    static constexpr std::string_view PLAYER_ENERGY_BOTTLES_UPDATED = "PLAYER_ENERGY_BOTTLES_UPDATED";
    static constexpr std::string_view PLAYER_CASH_POINT_UPDATED = "PLAYER_CASH_POINT_UPDATED";
    static constexpr std::string_view PLAYER_USING_TANK_UPDATED = "PLAYER_USING_TANK_UPDATED";
    static constexpr std::string_view PLAYER_UNLOCK_TANK = "PLAYER_UNLOCK_TANK";
    static constexpr std::string_view PLAYER_LEVEL_UP = "PLAYER_LEVEL_UP";
    static constexpr std::string_view PLAYER_PLANE_COUNT_UPDATED = "PLAYER_PLANE_COUNT_UPDATED";
    static constexpr std::string_view PLANER_TANK_UPDATED = "PLANER_TANK_UPDATED";
    static constexpr std::string_view TANK_OUTPUT = "TANK_OUTPUT";
    // A tutorial step opened; sender: the guide id (int).
    static constexpr std::string_view GUIDE_SHOW = "GUIDE_SHOW";
    static constexpr std::string_view GUIDE_DONE = "GUIDE_DONE";
    static constexpr std::string_view GUIDE_NEXT = "GUIDE_NEXT";
    static constexpr std::string_view GOLD_RAIN = "GOLD_RAIN";
    static constexpr std::string_view GET_FOCUS = "GET_FOCUS";
    static constexpr std::string_view LOSS_FOCUS = "LOSS_FOCUS";
    static constexpr std::string_view HAVE_DETECT_DATETIME = "HAVE_DETECT_DATETIME";
    // A lab task award was taken; sender: the award record.
    static constexpr std::string_view LAB_TASK_GET_AWARD = "LAB_TASK_GET_AWARD";
    static constexpr std::string_view LAB_ACTIVATED = "LAB_ACTIVATED";
    static constexpr std::string_view LAB_USING_UPDATED = "LAB_USING_UPDATED";
    static constexpr std::string_view LAB_ROBOT_PREPARED = "LAB_ROBOT_PREPARED";
    static constexpr std::string_view PLAYER_TANK_BUYED = "PLAYER_TANK_BUYED";
    static constexpr std::string_view ITEM_BUFF_PRICE_BUYED = "ITEM_BUFF_PRICE_BUYED";
    static constexpr std::string_view SHOOTED = "SHOOTED";
    // The player was revived (fu huo).
    static constexpr std::string_view FU_HUO = "FU_HUO";
    static constexpr std::string_view CHAPTER_LOADED = "CHAPTER_LOADED";
    static constexpr std::string_view CHAPTER_FAIL = "CHAPTER_FAIL";
    static constexpr std::string_view CHAPTER_CLEAR = "CHAPTER_CLEAR";
    static constexpr std::string_view CHAPTER_VICTORY = "CHAPTER_VICTORY";
    static constexpr std::string_view CHAPTER_FINISHED = "CHAPTER_FINISHED";
    // A chapter was won; sender: the energy gained (int).
    static constexpr std::string_view ENERGY_GET = "ENERGY_GET";
    static constexpr std::string_view FREE_GOLD_GET = "FREE_GOLD_GET";
    static constexpr std::string_view FREE_DIAMOND_GET = "FREE_DIAMOND_GET";
    // The player models' announcements that the cash layer listens to (connected at start-up):
    // the player data was read at start (PlayerData::Init), a daily sign-in was taken, a
    // challenge run ended (sender: its chapter score, int).
    static constexpr std::string_view PLAYER_DATA_INIT = "PLAYER_DATA_INIT";
    static constexpr std::string_view PLAYER_SIGNED_IN = "PLAYER_SIGNED_IN";
    static constexpr std::string_view TIAOZHAN_RUN_END = "TIAOZHAN_RUN_END";
};

} // namespace Tankorb

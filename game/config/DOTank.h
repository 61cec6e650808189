// One tank. Ids run 1..count and tanks unlock in id order.
#pragma once

#include "game/config/DOWithNameDesc.h"

#include <cstdint>
#include <string>

namespace Tankorb {

struct DOTank : DOWithNameDesc {
    int id = 0;
    float fire_power = 0.0f; // not read by the game
    std::string icon = "tank_icon_01";
    std::string model = "tank_model_01";
    int freeDiamond_newTank = 0; // diamonds given when the tank unlocks
    uint32_t award_Vectory = 2;  // reward factor of the tank
    int unlock_stage = 0;        // level whose clearing unlocks it (0: the starter)
    int unlock_stage_sub = 1;    // chapter within that level
};

} // namespace Tankorb

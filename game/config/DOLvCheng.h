// One fortress skin (lü cheng) and the battle scene that goes with it.
#pragma once

#include "game/config/DOWithNameDesc.h"

#include <string>

namespace Tankorb {

struct DOLvCheng : DOWithNameDesc {
    int id = 0;
    int unlock_level = 0; // finished chapters (levels) needed
    std::string icon = "tank_icon_01";
    std::string scene = "Tankorb_Battle1";
};

} // namespace Tankorb

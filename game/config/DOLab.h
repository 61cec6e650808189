// One laboratory of the lab screen.
#pragma once

#include "game/config/DOWithNameDesc.h"

#include <string>

namespace Tankorb {

struct DOLab : DOWithNameDesc {
    int id = 0;
    int unlock_need = 0; // energy bottles needed to activate
    std::string icon;
    std::string model;
};

} // namespace Tankorb

// One ammunition kind (pao dan = shell) and what unlocks it.
#pragma once

#include "game/config/DOWithNameDesc.h"

#include <cstdint>
#include <string>

namespace Tankorb {

struct DOPaoDan : DOWithNameDesc {
    int id = 0;
    uint32_t unlock_need_diamond = 0;
    int unlock_need_chapter = 0;
    int unlock_need_tankLevel = 0;
    std::string icon;
    std::string model;
};

} // namespace Tankorb

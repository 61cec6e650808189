// One lab task: what is counted (key), the target and what it pays.
#pragma once

#include "game/config/DOWithNameDesc.h"

#include <cstdint>
#include <string>

namespace Tankorb {

struct DOLabTask : DOWithNameDesc {
    int id = 0;
    std::string key;     // what is counted
    uint64_t amount = 0; // target
    int award = 0;       // energy bottles
    int cash_point = 0;  // cash points; 0 in the overseas edition
};

} // namespace Tankorb

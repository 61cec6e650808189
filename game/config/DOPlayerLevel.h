// One user level: the experience to the next level and the rewards for reaching this one.
#pragma once

#include <cstdint>

namespace Tankorb {

struct DOPlayerLevel {
    int user_level = 0;
    int level_up_exp = 0;        // experience needed to reach the next level
    uint32_t reward_diamond = 0; // diamonds given on reaching this level
    float reward_cash = 0.0f;    // cash (yuan) given on reaching this level
};

} // namespace Tankorb

// One day of the daily sign-in ladder.
#pragma once

#include <cstdint>

namespace Tankorb {

struct DOSignIn {
    int day = 0;                     // 1-based day of the cycle
    uint32_t reward = 0;             // diamonds
    uint32_t freeMultiple_video = 0; // multiplier of the reward when a video is watched
};

} // namespace Tankorb

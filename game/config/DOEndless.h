// One reward step of the endless mode.
#pragma once

#include <cstdint>

namespace Tankorb {

struct DOEndless {
    int score = 0; // threshold
    uint32_t award_diamond = 0;
};

} // namespace Tankorb

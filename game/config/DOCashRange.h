// One band of a cash-reward source (id = the source).
#pragma once

namespace Tankorb {

struct DOCashRange {
    int id = 0; // the source
    float got1 = 0.0f;
    float got2 = 0.0f;
    float random1 = 0.0f;
    float random2 = 0.0f;
};

} // namespace Tankorb

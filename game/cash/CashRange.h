// One band of a cash source: the draw bounds that apply while the source's total lies in
// [got1, got2). All values in yuan. Copied from a DOCashRange row of the configuration.
#pragma once

#include "game/config/DOCashRange.h"

namespace Tankorb {

class CashRange {
public:
    CashRange() = default;
    explicit CashRange(const DOCashRange& row);

    // got1 <= total < got2.
    [[nodiscard]] bool Contains(float total) const;

    float got1 = 0.0f;    // lowest source total of the band (inclusive)
    float got2 = 0.0f;    // end of the band (exclusive)
    float random1 = 0.0f; // lowest draw
    float random2 = 0.0f; // highest draw
};

} // namespace Tankorb

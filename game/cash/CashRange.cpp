/*
 * Copies a configuration row into a band and tests totals against it; with bounds 0 and 5, a total
 * of 0 is inside and 5 is not.
 */
#include "game/cash/CashRange.h"

namespace Tankorb {

CashRange::CashRange(const DOCashRange& row)
    : got1(row.got1), got2(row.got2), random1(row.random1), random2(row.random2) {}

bool CashRange::Contains(float total) const {
    return got1 <= total && total < got2;
}

} // namespace Tankorb

// CashRange: the copy of a configuration row and the half-open band of source totals.
#include "game/cash/CashRange.h"

#include <gtest/gtest.h>

namespace Tankorb {
namespace {

TEST(CashRangeTest, CopiesTheRowAndHoldsTotalsFromGot1UpToGot2) {
    const CashRange band(DOCashRange{1, 5.0f, 10.0f, 0.3f, 0.6f});
    EXPECT_FLOAT_EQ(band.random1, 0.3f);
    EXPECT_FLOAT_EQ(band.random2, 0.6f);
    const std::pair<float, bool> cases[] = {
        {4.99f, false}, {5.0f, true}, {7.5f, true}, {9.99f, true}, {10.0f, false}};
    for (auto [total, inside] : cases)
        EXPECT_EQ(band.Contains(total), inside) << total;
}

TEST(CashRangeTest, AnEmptyBandHoldsNothing) {
    const CashRange band(DOCashRange{2, 3.0f, 3.0f, 0.1f, 0.2f});
    EXPECT_FALSE(band.Contains(3.0f));
}

} // namespace
} // namespace Tankorb

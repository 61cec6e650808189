// Easing curves: every curve starts at 0 and ends at 1, the ones that do not overshoot stay in
// 0..1 and never go back, a few known values, and names as packages write them.
#include "uikit/UiEase.h"

#include <gtest/gtest.h>

namespace {

using uikit::UiEase;

// Drives uiEase over a table of curves, first at and beyond the ends of the time range, then in
// steps of 0.01 for those that stay within 0..1. Single values and the name lookup are checked
// separately. A curve added to the enum gets the end-point checks only once it is listed here.
const UiEase kAll[] = {UiEase::Linear,    UiEase::QuadIn,     UiEase::QuadOut,    UiEase::QuadInOut,
                       UiEase::CubicIn,   UiEase::CubicOut,   UiEase::CubicInOut, UiEase::SineIn,
                       UiEase::SineOut,   UiEase::SineInOut,  UiEase::BackIn,     UiEase::BackOut,
                       UiEase::BackInOut, UiEase::ElasticOut, UiEase::BounceOut};

TEST(UiEaseTest, EveryCurveRunsFromZeroToOneAndClampsOutside) {
    for (UiEase e : kAll) {
        SCOPED_TRACE(int(e));
        EXPECT_FLOAT_EQ(uikit::uiEase(e, 0.0f), 0.0f);
        EXPECT_FLOAT_EQ(uikit::uiEase(e, 1.0f), 1.0f);
        // Time is clamped before or after the curve is applied: an unclamped QuadIn would give 4
        // at -2 and 9 at 3.
        EXPECT_FLOAT_EQ(uikit::uiEase(e, -2.0f), 0.0f);
        EXPECT_FLOAT_EQ(uikit::uiEase(e, 3.0f), 1.0f);
    }
}

TEST(UiEaseTest, CurvesWithoutOvershootRiseSteadilyWithinRange) {
    // The three Back curves and ElasticOut are left out, since they may leave 0..1.
    const UiEase steady[] = {UiEase::Linear,  UiEase::QuadIn,    UiEase::QuadOut,    UiEase::QuadInOut,
                             UiEase::CubicIn, UiEase::CubicOut,  UiEase::CubicInOut, UiEase::SineIn,
                             UiEase::SineOut, UiEase::SineInOut, UiEase::BounceOut};
    for (UiEase e : steady) {
        SCOPED_TRACE(int(e));
        float last = 0.0f;
        for (int i = 1; i <= 100; ++i) {
            // Dividing the integer step avoids a running sum's rounding drift, so the last sample
            // is exactly 1.
            const float v = uikit::uiEase(e, float(i) / 100.0f);
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f + 1e-6f);
            if (e != UiEase::BounceOut) { // bounces go back by design
                // The small slack absorbs float rounding where a curve is nearly flat.
                EXPECT_GE(v, last - 1e-6f);
            }
            last = v;
        }
    }
}

TEST(UiEaseTest, KnownValues) {
    EXPECT_FLOAT_EQ(uikit::uiEase(UiEase::Linear, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(uikit::uiEase(UiEase::QuadIn, 0.5f), 0.25f);
    // The Out curves mirror the In ones: 1 - 0.5 * 0.5 = 0.75, and for the cubic below 1 - 0.125 =
    // 0.875.
    EXPECT_FLOAT_EQ(uikit::uiEase(UiEase::QuadOut, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(uikit::uiEase(UiEase::CubicOut, 0.5f), 0.875f);
    EXPECT_NEAR(uikit::uiEase(UiEase::SineInOut, 0.5f), 0.5f, 1e-6f);
    EXPECT_LT(uikit::uiEase(UiEase::BackIn, 0.2f), 0.0f);  // backs up first
    EXPECT_GT(uikit::uiEase(UiEase::BackOut, 0.8f), 1.0f); // overshoots
}

TEST(UiEaseTest, NamesAsPackagesWriteThem) {
    EXPECT_EQ(uikit::uiEaseFromName("linear"), UiEase::Linear);
    EXPECT_EQ(uikit::uiEaseFromName("quadOut"), UiEase::QuadOut);
    EXPECT_EQ(uikit::uiEaseFromName("backInOut"), UiEase::BackInOut);
    EXPECT_EQ(uikit::uiEaseFromName("bounceOut"), UiEase::BounceOut);
    // Lookup is case-sensitive, and an unknown name gives an empty result instead of falling back
    // to a curve.
    EXPECT_FALSE(uikit::uiEaseFromName("QuadOut"));
    EXPECT_FALSE(uikit::uiEaseFromName(""));
}

} // namespace

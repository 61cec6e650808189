#include "engine/util/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

namespace {

using engine::Random;

// First outputs of xoshiro256** with its state filled by splitmix64 from the seed, computed with
// an independent implementation. A change here breaks every recorded seed's replay.
TEST(RandomTest, RawOutputMatchesReferenceGenerator) {
    struct Case {
        uint64_t seed;
        std::array<uint64_t, 3> first;
    };
    const Case cases[] = {
        {0, {0x99ec5f36cb75f2b4ull, 0xbf6e1f784956452aull, 0x1a5f849d4933e6e0ull}},
        {42, {0x15780b2e0c2ec716ull, 0x6104d9866d113a7eull, 0xae17533239e499a1ull}},
    };
    for (const Case& c : cases) {
        Random r(c.seed);
        for (uint64_t expected : c.first) {
            EXPECT_EQ(r.nextU64(), expected) << "seed " << c.seed;
        }
    }
}

TEST(RandomTest, SameSeedGivesSameSequenceAndReseedRestarts) {
    auto draw = [](Random& r) {
        std::vector<double> out;
        for (int i = 0; i < 200; ++i) {
            out.push_back(r.range(-50, 50));
            out.push_back(r.range(-1.5f, 2.5f));
            out.push_back(r.value());
        }
        return out;
    };
    Random a(1234), b(1234), other(1235);
    const auto first = draw(a);
    EXPECT_EQ(first, draw(b));
    EXPECT_NE(first, draw(other));
    a.seed(1234);
    EXPECT_EQ(first, draw(a));
}

TEST(RandomTest, IntegerRangeExcludesMaxAndHandlesDegenerateRanges) {
    struct Case {
        int min, max;
    };
    const Case cases[] = {
        {0, 10}, {-5, 5}, {7, 8}, {INT_MIN, INT_MAX}, {INT_MIN, INT_MIN + 2}, {INT_MAX - 1, INT_MAX}};
    Random r(7);
    for (const Case& c : cases) {
        for (int i = 0; i < 2000; ++i) {
            const int v = r.range(c.min, c.max);
            ASSERT_GE(v, c.min) << c.min << ".." << c.max;
            ASSERT_LT(v, c.max) << c.min << ".." << c.max;
        }
    }
    const Case degenerate[] = {{5, 5}, {5, 3}, {INT_MAX, INT_MIN}, {-1, -1}};
    for (const Case& c : degenerate) {
        EXPECT_EQ(r.range(c.min, c.max), c.min) << c.min << ".." << c.max;
    }
}

TEST(RandomTest, IntegerRangeIsRoughlyUniform) {
    Random r(99);
    std::array<int, 10> counts{};
    const int draws = 100000;
    for (int i = 0; i < draws; ++i) {
        ++counts[static_cast<size_t>(r.range(0, 10))];
    }
    for (int c : counts) {
        EXPECT_NEAR(c, draws / 10, draws / 100); // within 10 % of the expected 10000
    }
}

TEST(RandomTest, FloatsStayInsideTheirClosedRangeAndSpreadOverIt) {
    Random r(5);
    std::array<int, 4> quarters{};
    for (int i = 0; i < 40000; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        ++quarters[std::min<size_t>(3, static_cast<size_t>(v * 4))];
        const float f = r.range(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 3.0f);
        const float reversed = r.range(3.0f, -2.0f);
        ASSERT_GE(reversed, -2.0f);
        ASSERT_LE(reversed, 3.0f);
    }
    for (int q : quarters) {
        EXPECT_NEAR(q, 10000, 600);
    }
    EXPECT_EQ(r.range(4.25f, 4.25f), 4.25f);
}

// Seeds found by searching: their first value() draw is the lowest or the highest of the 2^24 + 1
// steps. They show that both ends of the closed ranges come out exactly, without rounding.
TEST(RandomTest, BothEndsOfFloatRangesAreReachable) {
    constexpr uint64_t kSeedGivingZero = 19211250;
    constexpr uint64_t kSeedGivingOne = 74288162;
    EXPECT_EQ(Random(kSeedGivingZero).value(), 0.0f);
    EXPECT_EQ(Random(kSeedGivingOne).value(), 1.0f);
    EXPECT_EQ(Random(kSeedGivingZero).range(0.1f, 0.7f), 0.1f);
    EXPECT_EQ(Random(kSeedGivingOne).range(0.1f, 0.7f), 0.7f);
    EXPECT_EQ(Random(kSeedGivingOne).range(-1e30f, 3.3f), 3.3f);
}

TEST(RandomTest, BelowIsUnbiasedForAWideBound) {
    // bound = 3 * 2^62: plain modulo would fold the top quarter of the 64-bit outputs onto
    // [0, 2^62) and give that third of the range half of all draws instead of a third.
    Random r(11);
    const uint64_t bound = uint64_t{3} << 62;
    int low = 0;
    const int draws = 30000;
    for (int i = 0; i < draws; ++i) {
        const uint64_t v = r.below(bound);
        ASSERT_LT(v, bound);
        low += v < (uint64_t{1} << 62) ? 1 : 0;
    }
    EXPECT_NEAR(low, draws / 3, draws / 50);
    EXPECT_EQ(r.below(0), 0u);
    EXPECT_EQ(r.below(1), 0u);
}

} // namespace

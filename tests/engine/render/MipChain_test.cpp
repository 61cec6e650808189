/*
 * Checks how a mip level is halved, by spreading one number per texel over four channels and
 * comparing whole buffers with the level expected below.
 */
#include "engine/render/MipChain.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One channel value per texel, spread to the four channels with offsets, so a mix-up of channels
// or rows shows.
std::vector<uint8_t> mipChainLevel(const std::vector<int>& values) {
    std::vector<uint8_t> rgba;
    for (int v : values)
        for (int k = 0; k < 4; ++k)
            rgba.push_back(uint8_t(v + 10 * k));
    return rgba;
}

struct MipChainCase {
    const char* name;
    int width, height;
    std::vector<int> level;
    int belowWidth, belowHeight;
    std::vector<int> below;
};

TEST(MipChain, EachTexelBelowIsTheRoundedMeanOfItsSquareAndOddEdgesAverageWithThemselves) {
    // Sizes halve rounding down but stop at 1. For 2 x 2, (0 + 4 + 8 + 12) / 4 = 6; a mean of 0.25
    // rounds to 0. At width 3 the last column is left out: (0 + 8 + 0 + 8) / 4 = 4. A single row
    // pairs with itself.
    const std::vector<MipChainCase> cases = {
        {"2 x 2", 2, 2, {0, 4, 8, 12}, 1, 1, {6}},
        {"rounded", 2, 2, {0, 0, 0, 1}, 1, 1, {0}},
        {"rows stay rows", 2, 4, {0, 0, 0, 0, 100, 100, 100, 100}, 1, 2, {0, 100}},
        {"odd width", 3, 2, {0, 8, 100, 0, 8, 100}, 1, 1, {4}},
        {"one row", 4, 1, {0, 100, 40, 60}, 2, 1, {50, 50}},
        {"1 x 1 stays", 1, 1, {77}, 1, 1, {77}},
    };
    for (const MipChainCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::MipChain::below(c.width), c.belowWidth);
        EXPECT_EQ(engine::MipChain::below(c.height), c.belowHeight);
        EXPECT_EQ(engine::MipChain::halve(mipChainLevel(c.level), c.width, c.height), mipChainLevel(c.below));
    }
}

} // namespace

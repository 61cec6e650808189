// The text cache over the real rasteriser: a repeated text is a hit that returns the same
// bitmap, every part of the key tells texts apart, and a full cache drops the least recently
// used text while bitmaps already handed out stay valid.
#include "engine/text/TextCache.h"

#include "engine/text/TextRasterizer.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

engine::FontTable shippedTable() {
    engine::FontTable::Load load =
        engine::FontTable::load(std::filesystem::path(TANKORB_SOURCE_ASSETS) / "fonts.json");
    EXPECT_TRUE(load.value) << load.error;
    // The explicit move is needed because *load.value is not itself a local variable, so a plain
    // return would copy the table.
    return std::move(*load.value);
}

// Each test gets its own rasteriser, and builds its own cache over it with the capacity that the
// case needs.
class TextCacheTest : public ::testing::Test {
protected:
    engine::TextRasterizer raster{shippedTable()};
    const glm::u8vec4 white{255, 255, 255, 255};
};

TEST_F(TextCacheTest, RepeatedTextIsAHitWithTheSameBitmap) {
    engine::TextCache cache(raster, 8);
    auto first = cache.get("DIN-Medium", 24, white, "Tankorb 坦克");
    auto second = cache.get("DIN-Medium", 24, white, "Tankorb 坦克");
    // Compares the pointers and not the pixels: the second call must hand out the very same
    // bitmap.
    EXPECT_EQ(first, second);
    EXPECT_EQ(cache.misses(), 1u);
    EXPECT_EQ(cache.hits(), 1u);
    EXPECT_EQ(cache.size(), 1u);
    // Goes around the cache, to show that a cached bitmap has the same pixels as a direct drawing.
    engine::TextBitmap direct = raster.rasterize("DIN-Medium", 24, white, "Tankorb 坦克");
    EXPECT_EQ(first->rgba, direct.rgba);
}

TEST_F(TextCacheTest, EveryPartOfTheKeyTellsTextsApart) {
    // The capacity of 16 is well above the number of cases, so nothing is dropped and the final
    // size can equal their count.
    engine::TextCache cache(raster, 16);
    struct Case {
        const char* what;
        const char* font;
        int size;
        glm::u8vec4 color;
        const char* text;
    };
    // Each row after the first differs from "base" in a single part of the key, so a part left out
    // of the comparison would turn that row into a hit.
    const Case cases[] = {
        {"base", "DIN-Medium", 24, white, "Tank"},
        {"font", "default", 24, white, "Tank"},
        {"size", "DIN-Medium", 25, white, "Tank"},
        {"red", "DIN-Medium", 24, {254, 255, 255, 255}, "Tank"},
        {"alpha", "DIN-Medium", 24, {255, 255, 255, 254}, "Tank"},
        {"text", "DIN-Medium", 24, white, "Tanks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t misses = cache.misses();
        auto bitmap = cache.get(c.font, c.size, c.color, c.text);
        EXPECT_EQ(cache.misses(), misses + 1) << "a new key is rasterised";
        EXPECT_FALSE(bitmap->empty());
        EXPECT_TRUE(cache.contains(c.font, c.size, c.color, c.text));
    }
    EXPECT_EQ(cache.size(), std::size(cases));
    // The contains() calls in the loop are not counted as hits.
    EXPECT_EQ(cache.hits(), 0u);
}

TEST_F(TextCacheTest, FullCacheDropsTheLeastRecentlyUsed) {
    engine::TextCache cache(raster, 2);
    auto a = cache.get("DIN-Medium", 24, white, "A");
    cache.get("DIN-Medium", 24, white, "B");
    // With room for two, the order from oldest to newest changes from A, B to B, A, so adding C
    // drops B.
    EXPECT_EQ(cache.get("DIN-Medium", 24, white, "A"), a) << "a hit makes A the most recent";
    cache.get("DIN-Medium", 24, white, "C");
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_TRUE(cache.contains("DIN-Medium", 24, white, "A"));
    EXPECT_FALSE(cache.contains("DIN-Medium", 24, white, "B"));
    EXPECT_TRUE(cache.contains("DIN-Medium", 24, white, "C"));

    const uint64_t misses = cache.misses();
    // The cache now holds A and C, with A used longer ago; bringing B back therefore pushes A out.
    cache.get("DIN-Medium", 24, white, "B");
    EXPECT_EQ(cache.misses(), misses + 1) << "B was dropped and is rasterised again";
    EXPECT_FALSE(cache.contains("DIN-Medium", 24, white, "A")) << "A was now the oldest";
}

TEST_F(TextCacheTest, DroppedBitmapStaysValidForItsHolder) {
    // With room for one text, the second get is certain to drop the first.
    engine::TextCache cache(raster, 1);
    std::shared_ptr<const engine::TextBitmap> held = cache.get("DIN-Medium", 24, white, "Tankorb");
    // A real copy of the pixels, so that a later change to the held bitmap would show in the
    // comparison.
    const std::vector<uint8_t> pixels = held->rgba;
    cache.get("DIN-Medium", 24, white, "坦克");
    EXPECT_FALSE(cache.contains("DIN-Medium", 24, white, "Tankorb"));
    EXPECT_EQ(held->rgba, pixels);
    // clear() empties the cache whatever the capacity, so the last text added is gone as well.
    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_FALSE(cache.contains("DIN-Medium", 24, white, "坦克"));
}

TEST_F(TextCacheTest, CapacityIsAtLeastOne) {
    // A capacity of 0 is raised to 1, so the cache can still keep the text it has just drawn.
    engine::TextCache cache(raster, 0);
    EXPECT_EQ(cache.capacity(), 1u);
    auto bitmap = cache.get("DIN-Medium", 24, white, "A");
    EXPECT_FALSE(bitmap->empty());
    EXPECT_EQ(cache.size(), 1u);
}

} // namespace

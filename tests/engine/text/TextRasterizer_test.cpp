// The rasteriser, headless (no window, no display): Latin and CJK both come out as ink in the
// requested colour, a character the first font lacks is drawn by the next one in the list,
// measuring agrees with the bitmaps, and bad input (missing fonts, broken UTF-8) yields an
// empty or replacement result instead of a crash.
#include "engine/text/TextRasterizer.h"

#include "engine/core/Log.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Absolute paths: the tests that use them need these two fonts installed at exactly these places.
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kDroid = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

// Builds a table from JSON written in the test. "test.json" is only a name for error messages; no
// such file is read.
engine::FontTable tableOf(const std::string& json) {
    engine::FontTable::Load load = engine::FontTable::parse(json, "test.json");
    EXPECT_TRUE(load.value) << load.error;
    return std::move(*load.value);
}

engine::FontTable shippedTable() {
    engine::FontTable::Load load =
        engine::FontTable::load(std::filesystem::path(TANKORB_SOURCE_ASSETS) / "fonts.json");
    EXPECT_TRUE(load.value) << load.error;
    return std::move(*load.value);
}

// Pixels at least half covered.
int inkOf(const engine::TextBitmap& b, int x0 = 0, int x1 = -1) {
    // A negative x1 stands for the right edge. Columns are counted from x0 up to but not including
    // x1, so two adjoining ranges never count a column twice.
    if (x1 < 0)
        x1 = b.width;
    int n = 0;
    for (int y = 0; y < b.height; ++y)
        for (int x = x0; x < x1; ++x)
            n += b.at(x, y).a >= 128;
    return n;
}

class TextRasterizerTest : public ::testing::Test {
protected:
    engine::TextRasterizer raster{shippedTable()};
    const glm::u8vec4 white{255, 255, 255, 255};
};

TEST_F(TextRasterizerTest, LatinAndCjkProduceInkInTheirColour) {
    struct Case {
        const char* font;
        const char* text;
    };
    // "NotInTable" has no entry, so that row also covers drawing through the "default" list.
    const Case cases[] = {{"DIN-Medium", "Tankorb"},
                          {"DIN-Medium", "坦克"},
                          {"default", "Tankorb"},
                          {"default", "坦克大战"},
                          {"NotInTable", "坦克"}};
    // The three channels all differ, so swapped red and blue, for instance, would be noticed.
    const glm::u8vec4 orange{255, 128, 0, 255};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.font) + " " + c.text);
        engine::TextBitmap b = raster.rasterize(c.font, 32, orange, c.text);
        ASSERT_FALSE(b.empty());
        // Four bytes per pixel and no padding at the end of the rows.
        EXPECT_EQ(b.rgba.size(), size_t(b.width) * size_t(b.height) * 4);
        EXPECT_GT(inkOf(b), 40);
        int offColour = 0;
        for (int y = 0; y < b.height; ++y) {
            for (int x = 0; x < b.width; ++x) {
                const glm::u8vec4 p = b.at(x, y);
                // Fully transparent pixels may hold any colour. On the soft edges only alpha
                // varies: a half-covered pixel must still read 255, 128, 0 and not a darkened
                // orange.
                if (p.a > 0 && (p.r != orange.r || p.g != orange.g || p.b != orange.b))
                    ++offColour;
            }
        }
        EXPECT_EQ(offColour, 0) << "every inked pixel has the text's colour";
    }
}

TEST_F(TextRasterizerTest, CharacterMissingFromFirstFontIsDrawnByTheFallback) {
    // fileFor returns the index of the first file in the font's list that has the character, or -1
    // when none has it. The Latin letter is found in file 0 and the Chinese one in file 1.
    EXPECT_EQ(raster.fileFor("DIN-Medium", 32, U'T'), 0);
    EXPECT_EQ(raster.fileFor("DIN-Medium", 32, U'坦'), 1);
    EXPECT_EQ(raster.fileFor("DIN-Medium", 32, U'\U0010FFFD'), -1);

    // "坦" through DIN-Medium's list must be the very glyph Droid Sans Fallback draws, not
    // DejaVu's missing-glyph box.
    engine::TextRasterizer droidOnly(tableOf(std::string(R"({"default": [")") + kDroid + "\"]}"));
    engine::TextRasterizer dejavuOnly(tableOf(std::string(R"({"default": [")") + kDejaVu + "\"]}"));
    engine::TextBitmap viaFallback = raster.rasterize("DIN-Medium", 32, white, "坦");
    // "x" is not in these one-entry tables, so it resolves to "default" and thus to the single
    // font under test.
    engine::TextBitmap droid = droidOnly.rasterize("x", 32, white, "坦");
    engine::TextBitmap box = dejavuOnly.rasterize("x", 32, white, "坦");
    ASSERT_FALSE(viaFallback.empty());
    EXPECT_EQ(viaFallback.width, droid.width);
    EXPECT_EQ(viaFallback.height, droid.height);
    EXPECT_EQ(viaFallback.rgba, droid.rgba);
    // Guards against a false match: without it the test would also pass if both drawings were the
    // same missing-glyph box.
    EXPECT_NE(viaFallback.rgba, box.rgba);
}

TEST_F(TextRasterizerTest, MixedScriptsDrawBothPartsSideBySide) {
    // The space at the end belongs to the Latin part, so its width has to be measured too for the
    // sum below to come out.
    const std::string latin = "Tankorb ", cjk = "坦克";
    engine::TextBitmap b = raster.rasterize("DIN-Medium", 32, white, latin + cjk);
    const glm::ivec2 latinSize = raster.measure("DIN-Medium", 32, latin);
    const glm::ivec2 cjkSize = raster.measure("DIN-Medium", 32, cjk);
    ASSERT_FALSE(b.empty());
    // The width must be the exact sum, so changing the font file in the middle of a line adds no
    // gap and no overlap. It also makes latinSize.x the column at which the two halves are split
    // for counting ink.
    EXPECT_EQ(b.width, latinSize.x + cjkSize.x);
    EXPECT_GT(inkOf(b, 0, latinSize.x), 100) << "the Latin part";
    EXPECT_GT(inkOf(b, latinSize.x, b.width), 100) << "the CJK part";
    // Both parts stand on one baseline: the line is not as tall as the two stacked.
    EXPECT_LT(b.height, latinSize.y + cjkSize.y);
}

TEST_F(TextRasterizerTest, MeasureMatchesBitmapsAndGrowsWithTextAndSize) {
    for (const char* text : {"A", "Tankorb", "Tankorb 坦克", "1,234,567"}) {
        SCOPED_TRACE(text);
        engine::TextBitmap b = raster.rasterize("DIN-Medium", 24, white, text);
        // measure must give the exact size of the bitmap, for plain, mixed and numeric text alike,
        // so that a layout can rely on it without drawing.
        EXPECT_EQ(raster.measure("DIN-Medium", 24, text), glm::ivec2(b.width, b.height));
    }
    const glm::ivec2 short24 = raster.measure("DIN-Medium", 24, "Tank");
    const glm::ivec2 long24 = raster.measure("DIN-Medium", 24, "Tankorb");
    const glm::ivec2 short48 = raster.measure("DIN-Medium", 48, "Tank");
    EXPECT_GT(long24.x, short24.x);
    // At the same size a longer text gets wider but not taller.
    EXPECT_EQ(long24.y, short24.y);
    // Doubling the size should about double the extent; half as much again leaves room for
    // rounding. The product is formed before the division, since 3 / 2 alone would be 1 in
    // integers.
    EXPECT_GT(short48.x, short24.x * 3 / 2);
    EXPECT_GT(short48.y, short24.y * 3 / 2);
}

TEST_F(TextRasterizerTest, EmptyTextAndBadSizesGiveEmptyResults) {
    struct Case {
        int size;
        const char* text;
    };
    // Either an empty text or a size of zero or less is enough to give an empty bitmap and a
    // measure of 0 by 0; neither is treated as an error.
    for (const Case& c : {Case{24, ""}, Case{0, "Tank"}, Case{-5, "Tank"}}) {
        SCOPED_TRACE(std::to_string(c.size) + " '" + c.text + "'");
        EXPECT_TRUE(raster.rasterize("DIN-Medium", c.size, white, c.text).empty());
        EXPECT_EQ(raster.measure("DIN-Medium", c.size, c.text), glm::ivec2(0, 0));
    }
}

TEST_F(TextRasterizerTest, BrokenUtf8IsDrawnAsReplacementsNotReadPastTheEnd) {
    // A lone continuation byte, a truncated three-byte sequence, an overlong encoding, a surrogate.
    for (std::string text : {std::string("\x80"), std::string("A\xe5\x9d"), std::string("\xc0\xaf"),
                             std::string("\xed\xa0\x80")}) {
        // Only the length goes into the trace, as the broken bytes themselves would not print
        // properly.
        SCOPED_TRACE(text.size());
        engine::TextBitmap b = raster.rasterize("DIN-Medium", 24, white, text);
        EXPECT_FALSE(b.empty());
        // Broken input must leave something visible and not merely a blank bitmap of some width.
        EXPECT_GT(inkOf(b), 0);
    }
}

TEST(TextRasterizer, FontFilesThatDoNotOpenAreSkippedAndLogged) {
    std::vector<std::string> lines;
    // The sink keeps a reference to lines, so the previous one has to be put back before lines
    // goes out of scope.
    engine::LogSink previous = engine::setLogSink([&](std::string_view line) { lines.emplace_back(line); });
    {
        // With no usable font at all, drawing gives an empty bitmap and measuring gives zero. The
        // enclosing block destroys both rasterisers while the sink is still in place.
        engine::TextRasterizer none(tableOf(R"({"default": ["/nonexistent/a.ttf"]})"));
        EXPECT_TRUE(none.rasterize("x", 24, {255, 255, 255, 255}, "Tank").empty());
        EXPECT_EQ(none.measure("x", 24, "Tank"), glm::ivec2(0, 0));

        // A missing first file leaves the next one to draw everything.
        engine::TextRasterizer second(
            tableOf(std::string(R"({"default": ["/nonexistent/b.ttf", ")") + kDejaVu + "\"]}"));
        EXPECT_GT(inkOf(second.rasterize("x", 24, {255, 255, 255, 255}, "Tank")), 20);
    }
    engine::setLogSink(previous);
    bool namedA = false, namedB = false;
    for (const std::string& l : lines) {
        // Collected over all lines, because the two messages come from different rasterisers and
        // need not be in any particular line.
        namedA = namedA || l.find("/nonexistent/a.ttf") != std::string::npos;
        namedB = namedB || l.find("/nonexistent/b.ttf") != std::string::npos;
    }
    EXPECT_TRUE(namedA);
    EXPECT_TRUE(namedB);
}

} // namespace

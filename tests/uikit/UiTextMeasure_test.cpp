// Measuring text: the estimate's widths for narrow and wide characters, replacing and resetting
// the function (which text fields notice), and measuring with the real fonts through the engine's
// rasteriser where the font files are installed.
#include "support/UiFixture.h"

#include "engine/text/FontTable.h"
#include "engine/text/TextRasterizer.h"
#include "uikit/UiTextField.h"
#include "uikit/UiTextMeasure.h"

#include <filesystem>

namespace {

using uikit::UiTextMeasure;

class UiTextMeasureTest : public testsupport::UiFixture {};

TEST_F(UiTextMeasureTest, EstimateCountsWideCharactersAsWholeFontSizes) {
    // At size 20 a narrow character counts 11 wide, so four give 44; the line is 25 high.
    EXPECT_EQ(UiTextMeasure::estimate(20, "abcd"), glm::vec2(44, 25));
    // Two wide characters count 20 each, although the string is longer than two bytes in UTF-8.
    EXPECT_EQ(UiTextMeasure::estimate(20, "坦克"), glm::vec2(40, 25));
    // Empty text has no height either, not one blank line.
    EXPECT_EQ(UiTextMeasure::estimate(20, ""), glm::vec2(0, 0));
    EXPECT_EQ(UiTextMeasure::measure("any", 20, false, "ab"), glm::vec2(22, 25)); // the default
}

TEST_F(UiTextMeasureTest, ReplacingTheFunctionRelaysOutTexts) {
    auto field = std::make_shared<uikit::UiTextField>();
    field->setAutoSize(uikit::UiAutoSize::Both);
    field->setFontSize(20);
    field->setText("abcd");
    EXPECT_EQ(field->width(), 44.0f);
    const uint64_t before = UiTextMeasure::generation();
    // Four characters at 7 each give the 28 expected below, a size the estimate would not produce.
    UiTextMeasure::set(
        [](std::string_view, int, bool, std::string_view t) { return glm::vec2(t.size() * 7.0f, 9.0f); });
    EXPECT_NE(UiTextMeasure::generation(), before);
    EXPECT_EQ(field->textSize(), glm::vec2(28, 9));
    EXPECT_EQ(field->size(), glm::vec2(28, 9)); // an auto-sized box follows
    UiTextMeasure::reset();
    EXPECT_EQ(field->textSize(), glm::vec2(44, 25));
    EXPECT_EQ(field->size(), glm::vec2(44, 25));
}

TEST_F(UiTextMeasureTest, MeasuresWithTheInstalledFonts) {
    const std::filesystem::path fonts = std::filesystem::path(TANKORB_SOURCE_ASSETS) / "fonts.json";
    engine::FontTable::Load table = engine::FontTable::load(fonts);
    ASSERT_TRUE(table.value) << table.error;
    bool present = true;
    // One missing file is enough to skip the test.
    for (const auto& f : table.value->filesFor("default"))
        present = present && std::filesystem::exists(f);
    if (!present)
        GTEST_SKIP() << "the font files of " << fonts << " are not installed";
    // The table is moved out here, so its file list has to be read before this line.
    engine::TextRasterizer raster(std::move(*table.value));
    // The function is now shared by all measuring, and raster is a local. The checks that follow
    // are EXPECTs, which carry on after a failure, so the reset at the end is still reached while
    // raster exists.
    UiTextMeasure::useRasterizer(raster);
    const glm::vec2 one = UiTextMeasure::measure("default", 24, false, "Tankorb");
    const glm::vec2 two = UiTextMeasure::measure("default", 24, false, "TankorbTankorb");
    EXPECT_GT(one.x, 40.0f);
    EXPECT_NEAR(two.x, 2.0f * one.x, 3.0f);
    EXPECT_GT(one.y, 20.0f);
    EXPECT_GT(UiTextMeasure::measure("default", 24, false, "坦克").x, 30.0f);
    // A wrapped field agrees with the measured widths.
    auto field = std::make_shared<uikit::UiTextField>();
    field->setFont("default");
    field->setFontSize(24);
    // There is room for one word plus 5, but a word is over 40 wide, so the second must wrap; the
    // space at the break is dropped.
    field->setSize(one.x + 5.0f, 100.0f);
    field->setText("Tankorb Tankorb");
    EXPECT_EQ(field->layout().linesText(), "Tankorb\nTankorb");
    UiTextMeasure::reset();
}

} // namespace

// The battle HUD as a player sees it mid-battle (`tankorb --battle N --autoplay --screenshot F`
// in a window, under Xvfb in CI): the shell counter at the bottom left, the skill button at the
// bottom right and the pause button at the top left, each in its colours, over the battle.
#include "engine/render/ImageLoader.h"
#include "support/ProgramRun.h"

#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct HudRgb {
    float r, g, b;
};

class BattleHudRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display (the render tests run under xvfb-run)";
        dir_ = fs::temp_directory_path() / fmt::format("tankorb-hud-shot-{}", ::getpid());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The colour at a point of the 750 x 1334 design (y down); the picture is the design scaled.
    [[nodiscard]] HudRgb at(float x, float y) const {
        const int px = std::min(img_->width - 1, static_cast<int>(x / 750.0f * img_->width));
        const int py = std::min(img_->height - 1, static_cast<int>(y / 1334.0f * img_->height));
        const uint8_t* p = &img_->rgba[(static_cast<size_t>(py) * img_->width + px) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    // The share of the design box's pixels that satisfy `pred`.
    template <typename Pred>
    [[nodiscard]] float share(float x0, float y0, float x1, float y1, Pred pred) const {
        int n = 0, all = 0;
        for (float y = y0; y < y1; y += 2.0f)
            for (float x = x0; x < x1; x += 2.0f) {
                ++all;
                n += pred(at(x, y)) ? 1 : 0;
            }
        return all ? static_cast<float>(n) / static_cast<float>(all) : 0.0f;
    }

    fs::path dir_;
    std::optional<engine::DecodedImage> img_;
};

TEST_F(BattleHudRenderTest, MidBattleTheCounterTheSkillButtonAndThePauseButtonShow) {
    const fs::path shot = dir_ / "shot.png";
    auto run = testsupport::runProgram(testsupport::gameBinaryPath(),
                                       {"--battle", "100", "--mode", "tz", "--autoplay", "--seed", "2",
                                        "--quit-after", "1.5", "--screenshot", shot.string(), "--data-dir",
                                        (dir_ / "data").string()},
                                       std::chrono::seconds(90));
    ASSERT_EQ(run.status, 0) << run.err;
    std::string error;
    auto img = engine::ImageLoader::loadFile(shot, &error);
    ASSERT_TRUE(img) << error;
    img_ = std::move(*img);
    ASSERT_EQ(img_->width, 540);
    ASSERT_EQ(img_->height, 960);
    if (const char* keep = std::getenv("TANKORB_SAVE_SHOTS"))
        fs::copy_file(shot, fs::path(keep) / "battle_hud.png", fs::copy_options::overwrite_existing);

    const auto dark = [](HudRgb c) { return c.r + c.g + c.b < 0.9f; };
    const auto white = [](HudRgb c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
    const auto red = [](HudRgb c) { return c.r > 0.6f && c.g < 0.35f && c.b < 0.35f; };

    // The pause button (88 x 88 at (24, 96)): a dark disc with two white bars.
    EXPECT_TRUE(white(at(24 + 34, 96 + 44))) << "the left bar";
    EXPECT_TRUE(white(at(24 + 54, 96 + 44))) << "the right bar";
    EXPECT_TRUE(dark(at(24 + 44, 96 + 44))) << "between the bars";
    EXPECT_TRUE(dark(at(24 + 44, 96 + 14))) << "above the bars";

    // The shell counter (220 x 96 at (28, 1080)): a pill, dark or (few shells) red, with the gold
    // shell at its left and its white count at the right.
    const float pill = share(28 + 60, 1080 + 10, 28 + 200, 1080 + 86,
                             [&](HudRgb c) { return dark(c) || red(c) || white(c); });
    EXPECT_GT(pill, 0.9f) << "the pill stands over the battle";
    const float shell = share(28 + 38, 1080 + 22, 28 + 64, 1080 + 76,
                              [](HudRgb c) { return c.r > 0.85f && c.g > 0.4f && c.b < 0.45f; });
    EXPECT_GT(shell, 0.5f) << "the gold shell";
    const float digits = share(28 + 90, 1080 + 20, 28 + 196, 1080 + 76, white);
    EXPECT_GT(digits, 0.08f) << "the count";

    // The skill button (170 x 170 at (552, 1030)): a white rim round a dark face, the purple hole
    // in the middle.
    const float hole = share(552 + 50, 1030 + 50, 552 + 120, 1030 + 120,
                             [](HudRgb c) { return c.b > c.r + 0.05f && c.b > c.g + 0.05f; });
    EXPECT_GT(hole, 0.8f) << "the hole of the skill";
    const float rim = share(552 + 60, 1030 - 1, 552 + 110, 1030 + 6, white);
    EXPECT_GT(rim, 0.3f) << "the white rim at the top";
}

} // namespace

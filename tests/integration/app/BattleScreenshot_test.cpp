// The game as a player sees it: `tankorb --battle N --autoplay --quit-after S --screenshot F` in a
// window (under Xvfb in CI) must show the battle mid-play: sky above, ground below, the player's
// tank at the foot of the screen and the chapter's rack of goals in the middle.
#include "engine/render/ImageLoader.h"
#include "support/ProgramRun.h"

#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Rgb {
    float r, g, b;
};

class BattleScreenshotRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no display (the render tests run under xvfb-run)";
        dir_ = fs::temp_directory_path() / fmt::format("tankorb-shot-{}", ::getpid());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Pixel (x, y) with y counted from the top, as fractions of the picture.
    [[nodiscard]] Rgb at(const engine::DecodedImage& img, float fx, float fy) const {
        const int x = std::min(img.width - 1, static_cast<int>(fx * img.width));
        const int y = std::min(img.height - 1, static_cast<int>(fy * img.height));
        const uint8_t* p = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    // How many pixels of the box (fractions, y from the top) satisfy `pred`.
    template <typename Pred>
    [[nodiscard]] int count(const engine::DecodedImage& img, float x0, float y0, float x1, float y1,
                            Pred pred) const {
        int n = 0;
        for (int y = static_cast<int>(y0 * img.height); y < static_cast<int>(y1 * img.height); ++y)
            for (int x = static_cast<int>(x0 * img.width); x < static_cast<int>(x1 * img.width); ++x)
                if (pred(at(img, (x + 0.5f) / img.width, (y + 0.5f) / img.height)))
                    ++n;
        return n;
    }

    fs::path dir_;
};

TEST_F(BattleScreenshotRenderTest, AnAutoplayedBattleShowsSkyGroundTankAndRack) {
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
    ASSERT_EQ(img->width, 540);
    ASSERT_EQ(img->height, 960);

    const Rgb sky = at(*img, 0.5f, 0.05f);
    EXPECT_GT(sky.b, sky.r) << "a blue sky at the top";
    EXPECT_GT(sky.b, 0.7f);
    const Rgb ground = at(*img, 0.1f, 0.95f);
    EXPECT_GT(ground.g, ground.r) << "green grass at the bottom of the first fortress";
    EXPECT_GT(ground.g, ground.b);

    const int tank = count(*img, 0.35f, 0.72f, 0.65f, 0.9f,
                           [](Rgb c) { return c.r > c.g + 0.15f && c.r > c.b + 0.15f; });
    EXPECT_GT(tank, 3000) << "the red tank stands at the foot of the screen";

    // The rack: pixels in the middle band that are neither grass nor sky (wood, stone, glass,
    // bombs and the platforms they stand on).
    const int rack = count(*img, 0.25f, 0.38f, 0.75f, 0.65f, [](Rgb c) {
        const bool grass = c.g > c.r && c.g > c.b;
        const bool skyLike = c.b > 0.8f && c.b > c.r;
        return !grass && !skyLike;
    });
    EXPECT_GT(rack, 1500) << "the chapter's goals and platforms stand in the middle";
}

} // namespace

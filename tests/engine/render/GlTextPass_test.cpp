// Text drawn by the OpenGL renderer's overlay (run under `xvfb-run -a`; skipped without a
// display): "Tankorb 坦克" in white over the clear colour shows white pixels inside its box, in
// both the Latin and the CJK part, and nothing outside it; a text is shown for the frame it was
// queued for only; textures follow the cache's evictions.
#include "support/WindowFixture.h"

#include "engine/render/GlRenderer.h"
#include "engine/text/TextCache.h"
#include "engine/text/TextRasterizer.h"

#include <filesystem>
#include <nlohmann/json.hpp>

namespace {

class GlTextPassRenderTest : public testsupport::WindowFixture {
protected:
    GlTextPassRenderTest() {
        windowConfig.width = 320;
        windowConfig.height = 240;
    }

    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped())
            return;
        engine::FontTable::Load load =
            engine::FontTable::load(std::filesystem::path(TANKORB_SOURCE_ASSETS) / "fonts.json");
        ASSERT_TRUE(load.value) << load.error;
        raster_ = std::make_unique<engine::TextRasterizer>(std::move(*load.value));
        cache_ = std::make_unique<engine::TextCache>(*raster_, 4);
        std::string error;
        renderer_ = engine::GlRenderer::create(window(), &error);
        ASSERT_TRUE(renderer_) << error;
        renderer_->setTextCache(cache_.get());
        engine::GameObject& camera = scene().createObject("Main Camera");
        camera.data() = {{"camera", {{"clearColor", {0.2, 0.4, 0.6, 1}}}}};
    }
    void TearDown() override {
        renderer_.reset();
        cache_.reset();
        raster_.reset();
        WindowFixture::TearDown();
    }

    static bool isWhite(glm::u8vec4 c) { return c.r > 230 && c.g > 230 && c.b > 230; }
    static bool isClear(glm::u8vec4 c) {
        return std::abs(c.r - 51) <= 2 && std::abs(c.g - 102) <= 2 && std::abs(c.b - 153) <= 2;
    }
    // White pixels in columns [x0, x1) and rows [y0, y1) (screen points, origin bottom left).
    static int whiteIn(const engine::GlRenderer::Capture& f, int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += isWhite(f.at(x, y));
        return n;
    }

    std::unique_ptr<engine::TextRasterizer> raster_;
    std::unique_ptr<engine::TextCache> cache_;
    std::unique_ptr<engine::GlRenderer> renderer_;
};

TEST_F(GlTextPassRenderTest, WhiteTextShowsInsideItsBoxAndNowhereElse) {
    const std::string text = "Tankorb 坦克";
    const glm::ivec2 origin(40, 100);
    const glm::ivec2 box = raster_->measure("DIN-Medium", 32, text);
    const int latinWidth = raster_->measure("DIN-Medium", 32, "Tankorb ").x;
    ASSERT_GT(box.x, 0);
    renderer_->drawText({"DIN-Medium", 32, {255, 255, 255, 255}, text, glm::vec2(origin)});
    renderer_->render(scene());
    EXPECT_EQ(renderer_->queuedTexts(), 0u);
    const engine::GlRenderer::Capture frame = renderer_->capture();
    ASSERT_EQ(frame.width, 320);

    EXPECT_GT(whiteIn(frame, origin.x, origin.x + latinWidth, origin.y, origin.y + box.y), 80)
        << "the Latin part";
    EXPECT_GT(whiteIn(frame, origin.x + latinWidth, origin.x + box.x, origin.y, origin.y + box.y), 80)
        << "the CJK part";
    int strayPixels = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const bool inBox = x >= origin.x && x < origin.x + box.x && y >= origin.y && y < origin.y + box.y;
            if (!inBox && !isClear(frame.at(x, y)))
                ++strayPixels;
        }
    EXPECT_EQ(strayPixels, 0) << "outside the text's box only the clear colour shows";

    // The glyphs stand upright: the bitmap's top row is the box's top. Compare the ink of the
    // bitmap's top and bottom halves with the frame's upper and lower halves of the box.
    const engine::TextBitmap bitmap = raster_->rasterize("DIN-Medium", 32, {255, 255, 255, 255}, text);
    int bitmapTop = 0, bitmapBottom = 0;
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x)
            (y < bitmap.height / 2 ? bitmapTop : bitmapBottom) += bitmap.at(x, y).a > 230;
    const int half = bitmap.height / 2;
    const int frameUpper =
        whiteIn(frame, origin.x, origin.x + box.x, origin.y + box.y - half, origin.y + box.y);
    const int frameLower = whiteIn(frame, origin.x, origin.x + box.x, origin.y, origin.y + box.y - half);
    EXPECT_EQ(bitmapTop > bitmapBottom, frameUpper > frameLower);
    EXPECT_NEAR(frameUpper, bitmapTop, bitmapTop / 5 + 5);
}

TEST_F(GlTextPassRenderTest, QueuedTextShowsForOneFrameOnly) {
    renderer_->drawText({"DIN-Medium", 32, {255, 255, 255, 255}, "Tankorb", {20, 20}});
    renderer_->render(scene());
    EXPECT_GT(whiteIn(renderer_->capture(), 0, 320, 0, 240), 50);
    renderer_->render(scene());
    EXPECT_EQ(whiteIn(renderer_->capture(), 0, 320, 0, 240), 0);
}

TEST_F(GlTextPassRenderTest, TexturesAreReleasedWhenTheCacheDropsTheirBitmaps) {
    for (const char* t : {"A", "B", "C", "D"})
        renderer_->drawText({"DIN-Medium", 24, {255, 255, 255, 255}, t, {10, 10}});
    renderer_->render(scene());
    ASSERT_NE(renderer_->textPass(), nullptr);
    EXPECT_EQ(renderer_->textPass()->textureCount(), 4u);
    // Four new texts push the first four out of the cache of four.
    for (const char* t : {"E", "F", "G", "H"})
        renderer_->drawText({"DIN-Medium", 24, {255, 255, 255, 255}, t, {10, 10}});
    renderer_->render(scene());
    EXPECT_EQ(renderer_->textPass()->textureCount(), 4u);
    cache_->clear();
    renderer_->render(scene());
    EXPECT_EQ(renderer_->textPass()->textureCount(), 0u);
}

TEST_F(GlTextPassRenderTest, TextWithoutACacheIsDroppedAndLogged) {
    renderer_->setTextCache(nullptr);
    renderer_->drawText({"DIN-Medium", 32, {255, 255, 255, 255}, "Tankorb", {20, 20}});
    renderer_->render(scene());
    EXPECT_EQ(whiteIn(renderer_->capture(), 0, 320, 0, 240), 0);
    EXPECT_TRUE(logged("no text cache is set"));
}

} // namespace

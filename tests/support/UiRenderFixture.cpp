/*
 * Connects the real renderer, text cache and rasterizer to a hidden window, so that tests can draw
 * the UI and check pixels. The three objects depend on one another, which fixes the order in SetUp
 * and its reverse in TearDown. Tests call drawFrame() and look up colours in its capture with
 * at().
 */
#include "support/UiRenderFixture.h"

#include "engine/text/FontTable.h"
#include "engine/text/TextCache.h"
#include "engine/text/TextRasterizer.h"
#include "game/i18n/GameStrings.h"
#include "uikit/UiRoot.h"
#include "uikit/UiTextMeasure.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace testsupport {

UiRenderFixture::UiRenderFixture() {
    // Set in the constructor because the base SetUp already uses these values.
    useSourceAssets = true;
    windowConfig.width = 375;
    windowConfig.height = 667;
}

UiRenderFixture::~UiRenderFixture() = default;

void UiRenderFixture::SetUp() {
    WindowFixture::SetUp();
    // A skip in the base SetUp only leaves that function; without this return the renderer would
    // be created with no window.
    if (IsSkipped())
        return;
    std::string error;
    renderer = engine::GlRenderer::create(window(), &error);
    ASSERT_TRUE(renderer) << error;
    auto fonts = engine::FontTable::load(std::string(TANKORB_SOURCE_ASSETS) + "/fonts.json");
    ASSERT_TRUE(fonts.value) << fonts.error;
    raster = std::make_unique<engine::TextRasterizer>(std::move(*fonts.value));
    cache = std::make_unique<engine::TextCache>(*raster, 64);
    renderer->setTextCache(cache.get());
    uikit::UiTextMeasure::useRasterizer(*raster);
    uikit::UiRoot::inst().setScreenSize({windowConfig.width, windowConfig.height});
    ASSERT_FALSE(Tankorb::GameStrings::Load());
}

void UiRenderFixture::TearDown() {
    // Removes the measurer first, as it uses the rasterizer destroyed below. The renderer then
    // goes before its cache, the cache before its rasterizer, and all before the window.
    uikit::UiTextMeasure::set({});
    renderer.reset();
    cache.reset();
    raster.reset();
    WindowFixture::TearDown();
}

engine::GlRenderer::Capture UiRenderFixture::drawFrame(const char* shot) {
    uikit::UiRoot& root = uikit::UiRoot::inst();
    renderer->setUiDrawList(&root.buildDrawList());
    renderer->render(scene());
    if (const char* dir = std::getenv("TANKORB_SAVE_SHOTS"))
        (void)renderer->saveScreenshot(std::string(dir) + "/" + shot + ".png");
    return renderer->capture();
}

glm::u8vec4 UiRenderFixture::at(const engine::GlRenderer::Capture& c, float x, float y) {
    // The window is half the design size and the capture's y runs upwards: design (100, 334) reads
    // pixel (50, 500).
    return c.at(static_cast<int>(x * 0.5f), static_cast<int>((1334.0f - y) * 0.5f));
}

} // namespace testsupport

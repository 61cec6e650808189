// A hidden window with the GL renderer, the game's fonts and strings, and the UI root at the
// window's size (375 x 667: half the 750 x 1334 design): the base of the render tests that look
// at the game's windows and screens. Skipped, like WindowFixture, where no display is found.
#pragma once

#include "engine/render/GlRenderer.h"
#include "support/WindowFixture.h"

#include <glm/vec4.hpp>
#include <memory>

namespace engine {
class TextCache;
class TextRasterizer;
} // namespace engine

namespace testsupport {

class UiRenderFixture : public WindowFixture {
protected:
    UiRenderFixture();
    ~UiRenderFixture() override;
    void SetUp() override;
    void TearDown() override;

    // Builds the UI's draw list, renders the scene under it and reads the frame back. With
    // TANKORB_SAVE_SHOTS naming a folder, the frame is also saved there as `shot`.png.
    engine::GlRenderer::Capture drawFrame(const char* shot);
    // The colour at a point of the design (750 x 1334, y down) in a capture of the window.
    [[nodiscard]] static glm::u8vec4 at(const engine::GlRenderer::Capture& c, float x, float y);

    std::unique_ptr<engine::GlRenderer> renderer;
    std::unique_ptr<engine::TextRasterizer> raster;
    std::unique_ptr<engine::TextCache> cache;
};

} // namespace testsupport

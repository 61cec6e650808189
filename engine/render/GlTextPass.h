// The text overlay of the OpenGL renderer: texts queued for a frame are drawn after the 3D pass
// as screen-space quads, in the order they were queued, blended over what is there. Each
// bitmap from the TextCache is uploaded once as a texture and kept while the bitmap lives; a
// bitmap the cache has dropped (and nobody else holds) has its texture deleted at the end of the
// frame's text pass.
// Needs the GL context current when it is made, draws and is destroyed (GlRenderer sees to it).
#pragma once

#include "engine/text/TextBitmap.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class TextCache;

// One text to draw. `position` is the lower-left corner of the text's box in screen pixels
// (origin bottom left, like every screen point); the box is TextRasterizer::measure() big.
struct TextDraw {
    std::string font;
    int pixelSize = 24;
    glm::u8vec4 color{255, 255, 255, 255};
    std::string text;
    glm::vec2 position{0.0f};
};

class GlTextPass {
public:
    // Null with `error` set when the shaders do not build.
    [[nodiscard]] static std::unique_ptr<GlTextPass> create(std::string* error = nullptr);
    ~GlTextPass();
    GlTextPass(const GlTextPass&) = delete;
    GlTextPass& operator=(const GlTextPass&) = delete;

    // Draws `texts` (bitmaps taken from `cache`) over the bound framebuffer of `viewport` pixels.
    void draw(TextCache& cache, const std::vector<TextDraw>& texts, glm::ivec2 viewport);
    // How many textures are alive now.
    [[nodiscard]] size_t textureCount() const { return textures_.size(); }

private:
    struct Texture {
        std::weak_ptr<const TextBitmap> bitmap;
        unsigned id = 0;
    };
    GlTextPass() = default;
    unsigned textureFor(const std::shared_ptr<const TextBitmap>& bitmap);
    void drawQuads(TextCache& cache, const std::vector<TextDraw>& texts, glm::ivec2 viewport);
    void dropDeadTextures();

    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    int uViewport_ = -1, uTexture_ = -1;
    std::map<const TextBitmap*, Texture> textures_;
};

} // namespace engine

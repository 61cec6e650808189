// The user-interface pass of the OpenGL renderer: draws a UiDrawList over the 3D picture (and
// the text overlay), command by command in list order, as screen-space quads blended over what
// is there. One shader draws every kind:
//   - rectangles as a signed distance to a rounded box, so corners and edges are anti-aliased
//     over one pixel; the inner border and the linear gradient are mixed in the same distance;
//   - images and text as textured quads (textures hold premultiplied colour, so their filtered
//     edges carry no dark fringes), tinted by the command's colour;
//   - fills (horizontal, vertical, radial) cut rectangles and images with an anti-aliased edge;
//   - `grayed` turns the result into its luminance; `rotation` turns the quad about the box
//     centre; ClipPush/ClipPop become scissor boxes.
// Images from asset files are decoded once per path (ImageLoader) and kept as textures for the
// pass's life; an SVG is drawn again, larger, when it is shown more than a quarter larger than
// it was rasterised. A file that cannot be decoded is logged once and its commands are skipped.
// Pictures in memory (UiImageData) get a texture while the data lives. Text is rasterised in
// white through the TextCache and tinted here, so a text fading in or out is rasterised once;
// `bold` is drawn as the text twice, a pixel (more for large sizes) apart. A text bitmap of other
// size than the producer measured is placed in the box by `align`, centred vertically.
// Needs the GL context current when it is made, draws and is destroyed.
#pragma once

#include "engine/text/TextBitmap.h"

#include <filesystem>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class TextCache;
class UiDrawList;
struct UiDrawCommand;
struct UiImageData;

class GlUiPass {
public:
    // Null with `error` set when the shaders do not build.
    [[nodiscard]] static std::unique_ptr<GlUiPass> create(std::string* error = nullptr);
    ~GlUiPass();
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    // The folder image paths are relative to (the asset root).
    void setAssetRoot(std::filesystem::path root) { assetRoot_ = std::move(root); }
    [[nodiscard]] const std::filesystem::path& assetRoot() const { return assetRoot_; }

    // Draws `list` over the bound framebuffer of `viewport` pixels. Does not own `texts`; without
    // it (null) Text commands are skipped, which is logged once.
    void draw(const UiDrawList& list, TextCache* texts, glm::ivec2 viewport);

    // Textures alive now: of image files, of pictures in memory, of text bitmaps.
    [[nodiscard]] size_t fileTextureCount() const;
    [[nodiscard]] size_t memoryTextureCount() const { return memory_.size(); }
    [[nodiscard]] size_t textTextureCount() const { return texts_.size(); }
    // The size of the texture the file's picture was last decoded to ((0, 0) when there is none).
    [[nodiscard]] glm::ivec2 fileTextureSize(const std::string& path) const;
    // Draw calls of the last draw().
    [[nodiscard]] size_t lastDrawCalls() const { return drawCalls_; }

private:
    struct Quad;
    struct FileTexture {
        unsigned id = 0;
        glm::ivec2 size{0};
        bool failed = false;
        std::string svg; // the drawing's source, kept to draw it again larger
    };
    struct MemoryTexture {
        std::weak_ptr<const UiImageData> image;
        unsigned id = 0; // 0: could not be decoded (logged once)
    };
    struct TextTexture {
        std::weak_ptr<const TextBitmap> bitmap;
        unsigned id = 0;
    };

    GlUiPass() = default;
    void drawQuad(const Quad& quad);
    void drawRect(const UiDrawCommand& c);
    void drawImage(const UiDrawCommand& c);
    void drawText(const UiDrawCommand& c, TextCache& texts);
    void drawRenderTexture(const UiDrawCommand& c);
    void setScissor(bool on, glm::vec2 position, glm::vec2 size);
    unsigned fileTexture(const std::string& path, glm::vec2 shownSize);
    unsigned memoryTexture(const std::shared_ptr<const UiImageData>& image);
    unsigned textTexture(const std::shared_ptr<const TextBitmap>& bitmap);
    void dropDeadTextures();

    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    struct Uniforms {
        int viewport = -1, quadPos = -1, quadSize = -1, pivot = -1, rot = -1, pad = -1, color = -1,
            colorEnd = -1, gradient = -1, radius = -1, border = -1, borderColor = -1, fillMethod = -1,
            fillOrigin = -1, fillAmount = -1, fillClockwise = -1, gray = -1, textured = -1, flipY = -1,
            texture = -1;
    } u_;
    std::filesystem::path assetRoot_;
    std::map<std::string, FileTexture> files_;
    std::map<const UiImageData*, MemoryTexture> memory_;
    std::map<const TextBitmap*, TextTexture> texts_;
    // This frame's text bitmaps, held until the quads are drawn.
    std::vector<std::shared_ptr<const TextBitmap>> heldBitmaps_;
    bool warnedNoTexts_ = false;
    size_t drawCalls_ = 0;
};

} // namespace engine

// The OpenGL 3.3 core back end of the renderer. Each frame it draws the scene as the "Main
// Camera" sees it (Camera::fromScene) under the scene's directional light: the opaque surfaces,
// then the transparent ones back to front with blending and no depth writes (glass shows its
// inside faces first, then its outside). It draws into its own framebuffer and copies that to
// the window, so the last frame can still be read for a screenshot after it was shown.
// Text is an overlay list: drawText() queues a text for the next render(), which draws the queue
// after the 3D pass (through GlTextPass, bitmaps from the TextCache set with setTextCache) and
// then empties it; a text must be queued again every frame it is to be seen.
#pragma once

#include "engine/render/Camera.h"
#include "engine/render/GlTextPass.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderList.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace engine {

class SdlWindow;

class GlRenderer final : public Renderer {
public:
    // The renderer of `window`'s context, which it shares (see SdlWindow). Null with `error` set
    // when the shaders do not build.
    [[nodiscard]] static std::unique_ptr<GlRenderer> create(std::shared_ptr<SdlWindow> window,
                                                            std::string* error = nullptr);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    [[nodiscard]] std::string name() const override { return "opengl"; }
    void render(Scene& scene) override;
    [[nodiscard]] glm::ivec2 screenSize() const override;
    [[nodiscard]] std::string saveScreenshot(const std::filesystem::path& file) override;

    // The last frame's pixels, RGBA, top row first (empty before the first frame).
    struct Capture {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
        // The colour at screen point (x, y), origin bottom left like every screen point.
        [[nodiscard]] glm::u8vec4 at(int x, int y) const;
    };
    [[nodiscard]] Capture capture();

    // Does not own `cache`; it must live while texts are drawn, or until set back to null.
    // Without a cache queued texts are dropped (logged once).
    void setTextCache(TextCache* cache) { textCache_ = cache; }
    [[nodiscard]] TextCache* textCache() const { return textCache_; }
    // Queues `text` for the next frame only.
    void drawText(TextDraw text) { texts_.push_back(std::move(text)); }
    [[nodiscard]] size_t queuedTexts() const { return texts_.size(); }
    // The text pass, once a frame has drawn text (null before).
    [[nodiscard]] const GlTextPass* textPass() const { return textPass_.get(); }

    [[nodiscard]] const Camera& lastCamera() const { return camera_; }
    [[nodiscard]] uint64_t framesRendered() const { return frames_; }
    // How many objects the last frame drew.
    [[nodiscard]] size_t lastDrawCount() const { return drawCount_; }

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
    };
    using MeshKey = std::tuple<int, float, float, float>;

    explicit GlRenderer(std::shared_ptr<SdlWindow> window);
    [[nodiscard]] bool buildProgram(std::string* error);
    void ensureTarget(glm::ivec2 size);
    void releaseTarget();
    const GpuMesh& mesh(const MeshDef& def);
    void draw(const DrawItem& item);
    void drawTexts(glm::ivec2 size);

    std::shared_ptr<SdlWindow> window_;
    unsigned program_ = 0;
    unsigned fbo_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
    glm::ivec2 targetSize_{0};
    bool hasFrame_ = false;
    std::map<MeshKey, GpuMesh> meshes_;
    RenderList list_;
    Camera camera_;
    uint64_t frames_ = 0;
    TextCache* textCache_ = nullptr;
    std::vector<TextDraw> texts_;
    std::unique_ptr<GlTextPass> textPass_;
    bool textPassFailed_ = false;
    bool warnedNoCache_ = false;
    size_t drawCount_ = 0;
    // Uniform locations.
    int uModel_ = -1, uNormalMat_ = -1, uViewProj_ = -1, uColor_ = -1, uKind_ = -1, uShininess_ = -1,
        uLightDir_ = -1, uLightColor_ = -1, uAmbient_ = -1, uCameraPos_ = -1;
};

} // namespace engine

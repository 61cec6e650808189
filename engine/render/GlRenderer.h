// The OpenGL 3.3 core back end of the renderer. Each frame, in this order:
//   1. the 3D objects of the UI list's render targets into their textures (GlRenderTargets);
//   2. the shadow map of the scene's directional light (GlShadowPass, shadowSettings());
//   3. the scene as the "Main Camera" sees it (Camera::fromScene) under that light, shadowed
//      (GlScenePass: opaque batches instanced per mesh, then the camera's sky where nothing
//      covers the picture (GlSkyPass), then the transparent ones back to front); with surface
//      detail on (Renderer::setSurfaceDetail) patterns are painted from the textures under the
//      asset root (GlPatternTextures) and the sky drawn, else plain colours on the clear colour;
//   4. the text overlay: drawText() queues a text for the next render(), drawn after the 3D pass
//      (GlTextPass, bitmaps from the TextCache set with setTextCache), then the queue is emptied;
//      a text must be queued again every frame it is to be seen;
//   5. the user interface of the list set with setUiDrawList() (GlUiPass).
// It draws into its own framebuffer and copies that to the window (a triangle over the window
// that samples the frame's texture), so the last frame can still be read for a screenshot after
// it was shown.
#pragma once

#include "engine/render/Camera.h"
#include "engine/render/GlMeshCache.h"
#include "engine/render/GlPatternTextures.h"
#include "engine/render/GlRenderTargets.h"
#include "engine/render/GlShadowPass.h"
#include "engine/render/GlTextPass.h"
#include "engine/render/RenderList.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SdlWindow;
class GlDrawBatches;
class GlScenePass;
class GlSkyPass;
class GlUiPass;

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
    // Without a cache queued texts and the interface's texts are dropped (logged once).
    void setTextCache(TextCache* cache) { textCache_ = cache; }
    [[nodiscard]] TextCache* textCache() const { return textCache_; }
    // Queues `text` for the next frame only.
    void drawText(TextDraw text) { texts_.push_back(std::move(text)); }
    [[nodiscard]] size_t queuedTexts() const { return texts_.size(); }
    // The text pass, once a frame has drawn text (null before).
    [[nodiscard]] const GlTextPass* textPass() const { return textPass_.get(); }

    // The folder the interface's image paths are relative to. Until one is set, the asset root
    // of the current engine (Engine::get().resources().root()) is used.
    void setAssetRoot(std::filesystem::path root) { assetRoot_ = std::move(root); }
    // The pattern textures (which could not be loaded, for tests and diagnostics).
    [[nodiscard]] const GlPatternTextures& patternTextures() const { return *patterns_; }
    // The interface pass (texture counts, for tests and diagnostics).
    [[nodiscard]] const GlUiPass& uiPass() const { return *uiPass_; }

    // Shadow casters in the last frame's shadow map (0: no shadows that frame).
    [[nodiscard]] size_t lastShadowCasterCount() const;
    // Shadow maps drawn so far (frames whose casters stood still draw none).
    [[nodiscard]] uint64_t shadowMapsDrawn() const;
    // Render-target textures alive now.
    [[nodiscard]] size_t renderTargetCount() const { return renderTargets_.count(); }

    [[nodiscard]] const Camera& lastCamera() const { return camera_; }
    [[nodiscard]] uint64_t framesRendered() const { return frames_; }
    // How many objects (and particles) the last frame drew in the 3D pass.
    [[nodiscard]] size_t lastDrawCount() const { return drawCount_; }
    // Draw calls of the last frame's 3D pass (opaque items share one per mesh).
    [[nodiscard]] size_t lastSceneDrawCalls() const { return sceneDrawCalls_; }

private:
    explicit GlRenderer(std::shared_ptr<SdlWindow> window);
    [[nodiscard]] bool buildPasses(std::string* error);
    void ensureTarget(glm::ivec2 size);
    void releaseTarget();
    void drawTexts(glm::ivec2 size);
    void present(glm::ivec2 size);

    std::shared_ptr<SdlWindow> window_;
    unsigned fbo_ = 0, colorTexture_ = 0, depthBuffer_ = 0;
    unsigned presentProgram_ = 0, presentVao_ = 0;
    glm::ivec2 targetSize_{0};
    bool hasFrame_ = false;
    GlMeshCache meshes_;
    std::unique_ptr<GlDrawBatches> batches_;   // the frame's scene
    std::unique_ptr<GlDrawBatches> rtBatches_; // scratch of the render targets
    std::unique_ptr<GlScenePass> scenePass_;
    std::unique_ptr<GlShadowPass> shadowPass_;
    std::unique_ptr<GlSkyPass> skyPass_;
    std::unique_ptr<GlPatternTextures> patterns_;
    std::unique_ptr<GlUiPass> uiPass_;
    GlRenderTargets renderTargets_;
    std::filesystem::path assetRoot_;
    RenderList list_;
    Camera camera_;
    uint64_t frames_ = 0;
    TextCache* textCache_ = nullptr;
    std::vector<TextDraw> texts_;
    std::unique_ptr<GlTextPass> textPass_;
    bool textPassFailed_ = false;
    bool warnedNoCache_ = false;
    size_t drawCount_ = 0;
    size_t sceneDrawCalls_ = 0;
};

} // namespace engine

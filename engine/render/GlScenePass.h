// The lit 3D pass of the OpenGL renderer: draws a frame's GlDrawBatches as a camera sees them
// under the scene's directional light: the opaque batches (instanced, one call per mesh), then
// the transparent items back to front with blending and no depth writes (glass shows its inside
// faces first, then its outside). With a shadow map, lit surfaces facing the light are darkened
// where the map says a caster stands between them and the light (2x2 filtered taps, four of
// them, so shadow edges are soft over about two texels); the ambient share is never shadowed.
// Surfaces with a pattern are painted from the texture array set with setPatterns() (none: plain
// colours, the look before patterns existed); runs of one effect's particles draw in one call,
// additive ones adding their light; with patterns on and a camera with a sky that has fog,
// surfaces fade toward the sky's horizon colour with distance. Draws into whatever framebuffer is bound; the caller clears it.
// Needs the GL context current when it is made, draws and is destroyed.
#pragma once

#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlDrawBatches.h"
#include "engine/render/GlShadowPass.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GlScenePass {
public:
    // Null with `error` set when the shaders do not build.
    [[nodiscard]] static std::unique_ptr<GlScenePass> create(std::string* error = nullptr);
    ~GlScenePass();
    GlScenePass(const GlScenePass&) = delete;
    GlScenePass& operator=(const GlScenePass&) = delete;

    // Draws `batches`; `shadow` (may be null: no shadows) must stay valid during the call.
    // `afterOpaque`, when set, runs between the opaque and the transparent surfaces (the sky).
    void draw(const GlDrawBatches& batches, const Camera& camera, const DirectionalLight& light,
              const ShadowMapView* shadow, const std::function<void()>& afterOpaque = {});

    // The texture array of the patterns (GlPatternTextures), 0 for plain colours.
    void setPatterns(unsigned texture) { patterns_ = texture; }
    [[nodiscard]] unsigned patterns() const { return patterns_; }
    // Seconds that move the moving patterns (water).
    void setTime(float seconds) { time_ = seconds; }

private:
    GlScenePass() = default;
    void drawBatch(const GlDrawBatches& batches, const GlDrawBatches::Batch& batch, uint32_t count);

    unsigned program_ = 0;
    int uViewProj_ = -1, uLightDir_ = -1, uLightColor_ = -1, uAmbient_ = -1, uCameraPos_ = -1, uShadows_ = -1,
        uShadowMap_ = -1, uLightViewProj_ = -1, uShadowTexel_ = -1, uNormalOffset_ = -1,
        uShadowStrength_ = -1, uPatternsOn_ = -1, uPatterns_ = -1, uTime_ = -1, uMeshExtent_ = -1, uFog_ = -1, uFogRange_ = -1;
    unsigned patterns_ = 0;
    float time_ = 0.0f;
};

} // namespace engine

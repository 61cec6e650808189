// Shadows of the scene's one directional light: a depth map of the shadow casters (the opaque
// items that GlDrawBatches marks as casters) as seen along the light, which the scene pass then
// samples. The light's box is fitted each frame to the casters that can throw a shadow into the
// part of the camera's view nearer than ShadowSettings::distance (casters wholly beside it or
// behind it along the light do not count, however far away they are): across the light, the
// overlap of those casters' extent and that part of the view; along the light, their depth range
// cut to that part's (a caster nearer to the light is flattened onto the near plane and still
// shades what lies behind it; a receiver behind every caster compares as the far end, so it is
// shadowed where a caster covers it; one in front of every caster is lit).
// When the settings fix the light's view (ShadowSettings::view), that box is used as it is.
// Needs the GL context current when it is made, draws and is destroyed.
#pragma once

#include "engine/render/Camera.h"
#include "engine/render/GlDrawBatches.h"
#include "engine/render/ShadowSettings.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// What the scene pass needs to sample a shadow map (texture 0: no shadows this frame).
struct ShadowMapView {
    unsigned texture = 0;
    glm::mat4 lightViewProj{1.0f}; // world -> the map's clip space
    glm::vec2 texelSize{0.0f};     // in map coordinates (0..1)
    float normalOffset = 0.0f;     // world units a receiver is moved along its normal before lookup
    float strength = 1.0f;
};

class GlShadowPass {
public:
    // Null with `error` set when the shaders do not build.
    [[nodiscard]] static std::unique_ptr<GlShadowPass> create(std::string* error = nullptr);
    ~GlShadowPass();
    GlShadowPass(const GlShadowPass&) = delete;
    GlShadowPass& operator=(const GlShadowPass&) = delete;

    // Draws the casters of `batches` into the depth map and says how to sample it; a view with
    // texture 0 when shadows are off or no caster can shade what the camera sees. Leaves the
    // default framebuffer bound; the viewport may be changed.
    [[nodiscard]] ShadowMapView render(const GlDrawBatches& batches, const Camera& camera,
                                       glm::vec3 lightDirection, const ShadowSettings& settings);

    // The light's view-projection fitted as described above (no GL), or nullopt when no caster
    // can shade the view. `lightDirection` is where the light travels (need not be unit length).
    struct Fit {
        glm::mat4 lightViewProj{1.0f};
        float texelWorld = 0.0f; // the larger side of one texel of the map, in world units
    };
    [[nodiscard]] static std::optional<Fit> fit(const std::vector<GlDrawBatches::Bounds>& casters,
                                                const Camera& camera, glm::vec3 lightDirection,
                                                float distance, int mapSize);
    // The light's view matrix (world -> light space, z along the light), as fit() uses it.
    [[nodiscard]] static glm::mat4 lightView(glm::vec3 lightDirection);
    // The view-projection of a fixed view of the light (ShadowSettings::view).
    [[nodiscard]] static Fit fixed(const ShadowView& view);

    // Casters in the map of the last render() (0: no shadows that frame).
    [[nodiscard]] size_t lastCasterCount() const { return lastCasters_; }
    // Maps drawn so far (a frame whose casters stood still draws none).
    [[nodiscard]] uint64_t mapsDrawn() const { return mapsDrawn_; }
    // The map's texels (width, height); zero before the first map.
    [[nodiscard]] glm::ivec2 mapSize() const { return size_; }

private:
    GlShadowPass() = default;
    void ensureMap(glm::ivec2 size);
    void releaseMap();

    unsigned program_ = 0, fbo_ = 0, texture_ = 0;
    glm::ivec2 size_{0};
    int uLightViewProj_ = -1;
    size_t lastCasters_ = 0;
    uint64_t mapsDrawn_ = 0;
    // What the map in texture_ shows, as bytes: the light's matrix, then per batch of casters
    // its mesh, its count and their model matrices. Empty when the map shows nothing reusable.
    std::vector<unsigned char> drawnKey_, key_;
};

} // namespace engine

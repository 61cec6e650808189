// Draws a Sky (a gradient by elevation, clouds round the horizon, a glow round the sun) over
// every pixel of the bound framebuffer that no surface has covered yet: one triangle over the
// picture at the far plane, depth-tested against what the opaque surfaces left, so the sky costs
// only the pixels it shows. Rows whose elevation lies below the band (and the clouds) all show
// the horizon colour, so the caller clears to that colour and the pass skips them. Needs the GL context current when it is made, draws and goes.
#pragma once

#include "engine/render/Camera.h"
#include "engine/render/Sky.h"

#include <memory>
#include <string>

namespace engine {

class GlSkyPass {
public:
    // Null with `error` set when the shaders do not build.
    [[nodiscard]] static std::unique_ptr<GlSkyPass> create(std::string* error = nullptr);
    ~GlSkyPass();
    GlSkyPass(const GlSkyPass&) = delete;
    GlSkyPass& operator=(const GlSkyPass&) = delete;

    // `patterns`: the texture array of GlPatternTextures (0: no clouds); `lightDirection`: the
    // direction the light shines in; `time`: seconds that move the clouds.
    void draw(const Sky& sky, const Camera& camera, glm::vec3 lightDirection, unsigned patterns, float time);

    // The lowest row (from the bottom, in pixels) that the pass draws: rows below it see only
    // elevations under the sky's band and clouds. The picture's height when it draws nothing.
    [[nodiscard]] static int firstRow(const Sky& sky, const Camera& camera);

private:
    GlSkyPass() = default;

    unsigned program_ = 0, vao_ = 0;
    int uInvViewProj_ = -1, uViewport_ = -1, uCameraPos_ = -1, uTop_ = -1, uHorizon_ = -1, uBand_ = -1,
        uClouds_ = -1, uCloudBand_ = -1, uCloudSize_ = -1, uCloudShift_ = -1, uCloudLayer_ = -1, uSunDir_ = -1,
        uPatterns_ = -1, uHasClouds_ = -1;
};

} // namespace engine

#include "engine/render/GlShadowPass.h"

#include "engine/core/Log.h"
#include "engine/render/GlProgram.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>

namespace engine {
namespace {

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 iModel;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * iModel * vec4(aPosition, 1.0);
}
)";

const char* kFragmentShader = R"(#version 330 core
void main() {
}
)";

struct Box {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{std::numeric_limits<float>::lowest()};
    void add(glm::vec3 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
};

} // namespace

std::unique_ptr<GlShadowPass> GlShadowPass::create(std::string* error) {
    std::unique_ptr<GlShadowPass> pass(new GlShadowPass());
    pass->program_ = GlProgram::build(kVertexShader, kFragmentShader, "shadow", error);
    if (!pass->program_)
        return nullptr;
    pass->uLightViewProj_ = glGetUniformLocation(pass->program_, "uLightViewProj");
    return pass;
}

GlShadowPass::~GlShadowPass() {
    releaseMap();
    if (program_)
        glDeleteProgram(program_);
}

void GlShadowPass::releaseMap() {
    drawnKey_.clear();
    if (fbo_)
        glDeleteFramebuffers(1, &fbo_);
    if (texture_)
        glDeleteTextures(1, &texture_);
    fbo_ = texture_ = 0;
    size_ = glm::ivec2(0);
}

void GlShadowPass::ensureMap(glm::ivec2 size) {
    if (size == size_ && fbo_)
        return;
    releaseMap();
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size.x, size.y, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Linear filtering of a comparison gives each lookup a 2x2 filtered result.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        logf("Renderer: shadow map of {}x{} is incomplete", size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    size_ = size;
}

glm::mat4 GlShadowPass::lightView(glm::vec3 lightDirection) {
    glm::vec3 dir =
        glm::length(lightDirection) > 1e-6f ? glm::normalize(lightDirection) : glm::vec3(0, -1, 0);
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    return glm::lookAtLH(glm::vec3(0.0f), dir, up);
}

GlShadowPass::Fit GlShadowPass::fixed(const ShadowView& view) {
    const glm::vec3 forward = view.rotation * glm::vec3(0, 0, 1);
    const glm::vec3 up = view.rotation * glm::vec3(0, 1, 0);
    const glm::mat4 look = glm::lookAtLH(view.position, view.position + forward, up);
    const float halfHeight = std::max(std::abs(view.halfHeight), 1e-4f);
    const float halfWidth = halfHeight * std::max(std::abs(view.aspect), 1e-4f);
    const float farClip = std::max(view.farClip, view.nearClip + 1e-3f);
    const glm::mat4 projection = glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, view.nearClip, farClip);
    const glm::ivec2 texels = glm::clamp(view.resolution, glm::ivec2(1), glm::ivec2(8192));
    return Fit{projection * look, std::max(2.0f * halfWidth / float(texels.x), 2.0f * halfHeight / float(texels.y))};
}

std::optional<GlShadowPass::Fit> GlShadowPass::fit(const std::vector<GlDrawBatches::Bounds>& casters,
                                                   const Camera& camera, glm::vec3 lightDirection,
                                                   float distance, int mapSize) {
    if (casters.empty())
        return std::nullopt;
    const glm::mat4 view = lightView(lightDirection);
    // The part of the view where shadows are drawn: the frustum from the near plane to `distance`.
    Box seen;
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const float far = std::max(camera.nearClip, std::min(camera.farClip, distance));
    for (float depth : {camera.nearClip, far})
        for (int corner = 0; corner < 4; ++corner) {
            const glm::vec3 local((corner & 1 ? 1.0f : -1.0f) * tanHalf * camera.aspect() * depth,
                                  (corner & 2 ? 1.0f : -1.0f) * tanHalf * depth, depth);
            seen.add(glm::vec3(view * glm::vec4(camera.position + camera.rotation * local, 1.0f)));
        }
    // Only casters that can throw a shadow into that part count: across the light they overlap
    // it, and along the light some of them lies before its far end. The others (a piece flung a
    // kilometre away, one lying wholly behind what is seen) must not stretch the box: its depth
    // range would grow with them until the map's depths could no longer tell a caster from the
    // floor under it, and every shadow would go.
    Box cast;
    for (const GlDrawBatches::Bounds& b : casters) {
        if (!std::isfinite(b.min.x) || !std::isfinite(b.min.y) || !std::isfinite(b.min.z) ||
            !std::isfinite(b.max.x) || !std::isfinite(b.max.y) || !std::isfinite(b.max.z))
            continue;
        Box one;
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 p((corner & 1) ? b.max.x : b.min.x, (corner & 2) ? b.max.y : b.min.y,
                              (corner & 4) ? b.max.z : b.min.z);
            one.add(glm::vec3(view * glm::vec4(p, 1.0f)));
        }
        if (one.max.x <= seen.min.x || one.min.x >= seen.max.x || one.max.y <= seen.min.y ||
            one.min.y >= seen.max.y || one.min.z >= seen.max.z)
            continue;
        cast.add(one.min);
        cast.add(one.max);
    }
    glm::vec2 lo = glm::max(glm::vec2(cast.min), glm::vec2(seen.min));
    glm::vec2 hi = glm::min(glm::vec2(cast.max), glm::vec2(seen.max));
    if (!(hi.x > lo.x && hi.y > lo.y))
        return std::nullopt;
    // Whole texels from a fixed grid, so that the map's texels stay put while the box changes
    // little (no crawling edges when the camera shakes).
    const glm::vec2 texel = (hi - lo) / float(std::max(mapSize, 1));
    lo = glm::floor(lo / texel) * texel;
    hi = lo + texel * float(std::max(mapSize, 1));
    // Along the light the box spans no more than the seen part does. A caster nearer to the light
    // than that is flattened onto the near plane when drawn (depth clamping, see render()), where
    // it still covers everything behind it; what lies beyond the far end shades nothing seen.
    const float nearZ = std::max(cast.min.z, seen.min.z);
    const float farZ = std::max(nearZ, std::min(cast.max.z, seen.max.z));
    const float pad = 0.01f + 0.01f * (farZ - nearZ);
    const glm::mat4 projection = glm::orthoLH_NO(lo.x, hi.x, lo.y, hi.y, nearZ - pad, farZ + pad);
    return Fit{projection * view, std::max(texel.x, texel.y)};
}

ShadowMapView GlShadowPass::render(const GlDrawBatches& batches, const Camera& camera,
                                   glm::vec3 lightDirection, const ShadowSettings& settings) {
    lastCasters_ = 0;
    if (!settings.enabled || settings.strength <= 0.0f || batches.casterBounds().empty())
        return {};
    glm::ivec2 size;
    std::optional<Fit> fitted;
    if (settings.view) {
        size = glm::clamp(settings.view->resolution, glm::ivec2(1), glm::ivec2(8192));
        fitted = fixed(*settings.view);
    } else {
        size = glm::ivec2(std::clamp(settings.mapSize, 64, 8192));
        fitted = fit(batches.casterBounds(), camera, lightDirection, settings.distance, size.x);
    }
    if (!fitted)
        return {};
    ensureMap(size);

    ShadowMapView out;
    out.texture = texture_;
    out.lightViewProj = fitted->lightViewProj;
    out.texelSize = 1.0f / glm::vec2(size);
    // About one and a half texels of the map along the receiver's normal.
    out.normalOffset = 1.5f * fitted->texelWorld;
    out.strength = std::clamp(settings.strength, 0.0f, 1.0f);

    key_.clear();
    auto append = [this](const void* data, size_t bytes) {
        const size_t at = key_.size();
        key_.resize(at + bytes);
        std::memcpy(key_.data() + at, data, bytes);
    };
    append(&fitted->lightViewProj, sizeof(glm::mat4));
    size_t casters = 0;
    for (const GlDrawBatches::Batch& batch : batches.opaque()) {
        if (batch.casters == 0)
            continue;
        append(&batch.mesh, sizeof batch.mesh);
        append(&batch.casters, sizeof batch.casters);
        for (uint32_t i = 0; i < batch.casters; ++i)
            append(&batches.records()[batch.first + i].model, sizeof(glm::mat4));
        casters += batch.casters;
    }
    lastCasters_ = casters;
    if (key_ == drawnKey_)
        return out; // the map already shows these casters from this light
    drawnKey_.swap(key_);

    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size.x, size.y);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // The faces turned to the light only (half the fill of both; a closed mesh's far side is
    // hidden behind its near side anyway). The offset keeps a surface from shadowing itself
    // where the map's texels are coarser than the screen's pixels.
    glFrontFace(GL_CW);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    // Casters between the light and a fitted box's near plane are clamped onto it, not clipped.
    // A fixed view is a camera: what lies behind it casts nothing.
    if (!settings.view)
        glEnable(GL_DEPTH_CLAMP);
    glUseProgram(program_);
    glUniformMatrix4fv(uLightViewProj_, 1, GL_FALSE, glm::value_ptr(fitted->lightViewProj));
    for (const GlDrawBatches::Batch& batch : batches.opaque()) {
        if (batch.casters == 0)
            continue;
        GlMeshCache::bindInstances(*batch.mesh, batches.buffer(), batch.first);
        glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(batch.casters));
    }
    ++mapsDrawn_;
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_DEPTH_CLAMP);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return out;
}

} // namespace engine

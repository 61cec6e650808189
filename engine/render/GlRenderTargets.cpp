/*
 * Draws the 3D objects of the user interface into textures of their own. render() walks the UI
 * commands, finds or makes the Target entry of each UiRenderTarget, sizes its texture, draws the
 * object through the shared scene pass and stores the texture id in the target. Entries are keyed
 * by address, with a weak pointer beside them to tell whether that address still means the same
 * target. It must run before the UI is drawn, which needs the ids.
 */
#include "engine/render/GlRenderTargets.h"

#include "engine/core/Log.h"
#include "engine/render/GlDrawBatches.h"
#include "engine/render/GlMeshCache.h"
#include "engine/render/GlScenePass.h"
#include "engine/render/UiDrawList.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

GlRenderTargets::~GlRenderTargets() {
    for (auto& [key, t] : targets_)
        release(t);
}

Camera GlRenderTargets::cameraFor(glm::ivec2 pixelSize) {
    Camera camera;
    camera.fieldOfView = kFieldOfView;
    camera.nearClip = kNearClip;
    camera.farClip = kFarClip;
    camera.clearColor = glm::vec4(0.0f);
    // At least 1x1, so that the aspect ratio never divides by zero.
    camera.viewport = glm::vec2(glm::max(pixelSize, glm::ivec2(1)));
    return camera;
}

glm::mat4 GlRenderTargets::placementOf(const UiRenderTarget& target, const GameObject& object) {
    // Applied from right to left: scale, then turn, then move, so the scale does not stretch the
    // distance to the camera.
    return glm::scale(glm::translate(glm::mat4(1.0f), target.localPosition) *
                          glm::mat4_cast(object.transform().localRotation()),
                      target.scale);
}

void GlRenderTargets::release(Target& t) {
    if (t.fbo)
        glDeleteFramebuffers(1, &t.fbo);
    if (t.color)
        glDeleteTextures(1, &t.color);
    if (t.depth)
        glDeleteRenderbuffers(1, &t.depth);
    // Zeroed names make a second release harmless and let render() see that it has to allocate.
    t.fbo = t.color = t.depth = 0;
    t.size = glm::ivec2(0);
}

void GlRenderTargets::allocate(Target& t, glm::ivec2 size) {
    // The size of the old attachments is fixed by their contents, so a resize starts over with new
    // ones.
    release(t);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        logf("Renderer: render target of {}x{} is incomplete", size.x, size.y);
    t.size = size;
}

void GlRenderTargets::render(const UiDrawList& list, GlScenePass& pass, GlMeshCache& meshes,
                             GlDrawBatches& batches, const DirectionalLight& light) {
    // Counts from 1, so a fresh entry, whose frame is 0, never looks as if it were already drawn.
    ++frame_;
    for (const UiDrawCommand& command : list) {
        if (command.kind != UiDrawKind::RenderTexture || !command.target)
            continue;
        UiRenderTarget& target = *command.target;
        Target& t = targets_[&target];
        if (t.frame == frame_)
            continue; // shown twice: drawn once
        // Also true for an entry just created, where release() finds nothing to free.
        if (t.owner.expired()) {
            // A new target (perhaps at the address of one that has gone since the last frame).
            release(t);
            t.owner = command.target;
        }
        t.frame = frame_;
        glm::ivec2 size = target.pixelSize;
        // The first command that shows the target in this frame decides the size.
        if (size.x <= 0 || size.y <= 0)
            size = glm::ivec2(glm::round(command.size));
        // A request for 5000x300 becomes 4096x300.
        size = glm::clamp(size, glm::ivec2(0), glm::ivec2(kMaxSide));
        if (size.x <= 0 || size.y <= 0) {
            target.textureId = 0;
            continue;
        }
        if (size != t.size || !t.fbo)
            allocate(t, size);
        // Stored after allocate(), which may have deleted the texture the old id named.
        target.textureId = t.color;

        const Camera camera = cameraFor(size);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glViewport(0, 0, size.x, size.y);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        // glClear leaves the depth buffer alone while depth writes are off, and an earlier pass
        // may have left them so.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const GameObject* object = target.object.get();
        // Tested after the clear, so that the last picture of the object does not linger.
        if (!object)
            continue; // the object has gone: an empty picture
        items_.collect(*object, placementOf(target, *object), camera);
        // The batches are rebuilt for each target, so they must be drawn before the next one comes
        // round.
        batches.build(meshes, items_.opaque(), items_.transparent());
        pass.draw(batches, camera, light, nullptr);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Sweeps out the entries whose target has died; targets that live on but are not shown keep
    // their textures.
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (it->second.owner.expired()) {
            release(it->second);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine

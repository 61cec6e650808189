// The textures of the 3D objects shown inside the user interface (UiRenderTarget). For every
// RenderTexture command of a frame's UI list, the target's object and its children are drawn
// (ObjectDrawList, lit by the scene's light, no shadows) into a texture of the target's
// pixelSize (the command's box size when that is 0) over transparent black, and the texture's
// id is stored in the target. The texture holds premultiplied colour, bottom row first.
//
// The camera of a target stands at the origin looking along +Z with a vertical field of view of
// kFieldOfView degrees; the object is placed at the target's localPosition in front of it, turned
// by its own local rotation and scaled by the target's scale (which replaces its own scale).
// So an object of about one unit fills the texture's height at a distance of about 3.7 units.
//
// A target's texture is kept while the target lives (the UI object and the draw list share it)
// and freed on the first frame after the last holder let go.
// Needs the GL context current when it is used and destroyed.
#pragma once

#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/ObjectDrawList.h"

#include <glm/glm.hpp>
#include <map>
#include <memory>

namespace engine {

class GameObject;
class GlDrawBatches;
class GlMeshCache;
class GlScenePass;
class UiDrawList;
struct UiRenderTarget;

class GlRenderTargets {
public:
    static constexpr float kFieldOfView = 30.0f;
    static constexpr float kNearClip = 0.05f;
    static constexpr float kFarClip = 100.0f;
    static constexpr int kMaxSide = 4096;

    GlRenderTargets() = default;
    ~GlRenderTargets();
    GlRenderTargets(const GlRenderTargets&) = delete;
    GlRenderTargets& operator=(const GlRenderTargets&) = delete;

    // The camera of a texture of `pixelSize`.
    [[nodiscard]] static Camera cameraFor(glm::ivec2 pixelSize);
    // Where `object` is drawn for `target` (model matrix of the root).
    [[nodiscard]] static glm::mat4 placementOf(const UiRenderTarget& target, const GameObject& object);

    // Draws every target of `list` (each once, however often it is shown) through `pass`, with
    // `batches` as scratch. Leaves the default framebuffer bound; the viewport is changed.
    void render(const UiDrawList& list, GlScenePass& pass, GlMeshCache& meshes, GlDrawBatches& batches,
                const DirectionalLight& light);

    // Textures alive now.
    [[nodiscard]] size_t count() const { return targets_.size(); }

private:
    struct Target {
        std::weak_ptr<UiRenderTarget> owner;
        unsigned fbo = 0, color = 0, depth = 0;
        glm::ivec2 size{0};
        unsigned long long frame = 0; // the last frame it was drawn in
    };
    void allocate(Target& t, glm::ivec2 size);
    static void release(Target& t);

    std::map<const UiRenderTarget*, Target> targets_;
    ObjectDrawList items_;
    unsigned long long frame_ = 0;
};

} // namespace engine

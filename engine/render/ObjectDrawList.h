// The draw items of one object and its children, placed somewhere other than where they stand
// in the scene: what a render target shows of a 3D object inside the user interface. The root is
// drawn with the matrix `placement` instead of its world placement, and every descendant keeps
// its placement relative to the root. Only the subtree's own active flags count (the root may
// stand under an inactive holder, out of the main camera's sight); hidden meshes are skipped as
// in the render list, and the live particles of the subtree's enabled particle effects are drawn
// where they are relative to the root. Split like the RenderList: opaque items, and transparent
// ones sorted back to front for `camera`. CPU only.
#pragma once

#include "engine/render/Camera.h"
#include "engine/render/RenderList.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class GameObject;

class ObjectDrawList {
public:
    ObjectDrawList() = default;
    ObjectDrawList(const ObjectDrawList&) = delete;
    ObjectDrawList& operator=(const ObjectDrawList&) = delete;

    // Replaces the lists with `root`'s subtree (nothing when the root itself is inactive or
    // destroyed). Malformed meshes are skipped.
    void collect(const GameObject& root, const glm::mat4& placement, const Camera& camera);

    [[nodiscard]] const std::vector<DrawItem>& opaque() const { return opaque_; }
    // Farthest first.
    [[nodiscard]] const std::vector<DrawItem>& transparent() const { return transparent_; }

private:
    // `model` is the object's placement; `worldToPlacement` carries world points along with the
    // root (null when the root's world placement cannot be inverted: its particles are skipped).
    void addObject(const GameObject& object, const glm::mat4& model, const glm::mat4* worldToPlacement,
                   const Camera& camera);

    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> transparent_;
};

} // namespace engine

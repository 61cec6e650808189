// What one frame draws: every active scene object with a visible "mesh" member (directly in
// data() or under "components"; see MeshRenderer) and its "material", and every live particle of
// the active, enabled particle effects (one primitive each, of the particle's size and colour in
// the effect's material), split into opaque surfaces and transparent ones
// sorted back to front (by the depth of their origin along the camera's forward axis) so that
// they blend over what lies behind them. CPU only; the GL renderer draws the lists.
#pragma once

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveMesh.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class GameObject;
class Scene;

struct DrawItem {
    const GameObject* object = nullptr; // valid only during the frame it was collected in
    MeshDef mesh;
    Material material;
    glm::mat4 model{1.0f}; // local -> world
    float depth = 0.0f;    // of the origin, along the camera's forward axis
};

class RenderList {
public:
    RenderList() = default;
    RenderList(const RenderList&) = delete;
    RenderList& operator=(const RenderList&) = delete;

    // Replaces the lists with the scene as `camera` sees it. A malformed mesh is logged once per
    // object path and message, and its object skipped.
    void collect(const Scene& scene, const Camera& camera);

    [[nodiscard]] const std::vector<DrawItem>& opaque() const { return opaque_; }
    // Farthest first.
    [[nodiscard]] const std::vector<DrawItem>& transparent() const { return transparent_; }

private:
    void collectParticles(const Scene& scene, const Camera& camera);

    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> transparent_;
    std::unordered_set<std::string> reported_;
};

} // namespace engine

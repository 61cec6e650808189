/*
 * Turns an object's subtree into draw items by walking it depth first, with a matrix handed down
 * from parent to child. collect() empties both lists, works out how world points follow the root
 * to its new placement, starts the walk and then sorts. Meshes and particles go into the same two
 * lists, split by whether their material is transparent, so the sort has to come last.
 */
#include "engine/render/ObjectDrawList.h"
#include "engine/scene/ComponentData.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

namespace engine {
void ObjectDrawList::addObject(const GameObject& object, const glm::mat4& model,
                               const glm::mat4* worldToPlacement, const Camera& camera) {
    // Returning here also cuts off the children, so an inactive object hides its whole subtree.
    if (!object.activeSelf() || object.isDestroyed())
        return;
    if (const nlohmann::json* meshJson = ComponentData::find(object.data(), "mesh");
        meshJson && !(meshJson->is_object() && !MeshRenderer::meshVisible(*meshJson))) {
        if (auto mesh = PrimitiveMesh::parse(*meshJson)) {
            DrawItem item;
            // The item only points at the object, so the lists must not be used after the object
            // is gone.
            item.object = &object;
            item.mesh = *mesh;
            if (const nlohmann::json* materialJson = ComponentData::find(object.data(), "material"))
                item.material = Material::parse(*materialJson);
            item.model = model;
            // Column 3 of the matrix is the translation, so a mesh is sorted by its origin, not by
            // its nearest point.
            item.depth = camera.depthOf(glm::vec3(item.model[3]));
            (item.material.transparent() ? transparent_ : opaque_).push_back(std::move(item));
        }
    }
    // Particles live in world space: carried along with the root, sized by its placement's scale.
    for (const ParticleEffect* effect : object.getBehaviours<ParticleEffect>()) {
        if (!worldToPlacement || !effect->enabled() || effect->particles().empty())
            continue;
        const glm::mat4& toPlacement = *worldToPlacement;
        // The determinant is the change in volume, and its cube root the mean change in length:
        // scales of 1, 2 and 4 give 8, hence 2.
        const float scale = std::cbrt(std::abs(glm::determinant(glm::mat3(toPlacement))));
        // The quad mesh lies flat with its normal along +Y; the quarter turn brings that normal
        // onto the camera's local -Z.
        const glm::mat4 facing =
            glm::mat4_cast(camera.rotation * glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
        const Material base = Material::parse(effect->material());
        const MeshDef mesh = ParticleEffect::unitMesh(effect->settings.shape);
        for (const Particle& p : effect->particles()) {
            const float size = p.size * scale;
            // Written as a negation so that a NaN size is skipped too.
            if (!(size > 1e-6f))
                continue;
            DrawItem item;
            item.object = &object;
            item.mesh = mesh;
            item.material = base;
            item.material.color = glm::clamp(p.color, glm::vec4(0.0f), glm::vec4(1.0f));
            const glm::vec3 at = glm::vec3(toPlacement * glm::vec4(p.position, 1.0f));
            // Scale applies to the mesh first, then the turn, then the move, so the particle's
            // position is not scaled.
            item.model = glm::translate(glm::mat4(1.0f), at);
            if (effect->settings.shape == ParticleShape::Quad)
                item.model *= facing;
            item.model = glm::scale(item.model, glm::vec3(size));
            item.depth = camera.depthOf(at);
            (item.material.transparent() ? transparent_ : opaque_).push_back(std::move(item));
        }
    }
    for (const GameObject* child : object.children())
        addObject(*child, model * child->transform().localMatrix(), worldToPlacement, camera);
}

void ObjectDrawList::collect(const GameObject& root, const glm::mat4& placement, const Camera& camera) {
    opaque_.clear();
    transparent_.clear();
    // Children are placed through their local matrices, so a root shrunk to nothing in the scene
    // still shows; only its world-space particles need the inverse of its world placement.
    const glm::mat4 world = root.transform().localToWorldMatrix();
    // A uniform scale of 0.001 has a determinant of 1e-9 and passes; a flattened axis gives 0 and
    // does not.
    const bool invertible = std::abs(glm::determinant(glm::mat3(world))) > 1e-12f;
    const glm::mat4 worldToPlacement = invertible ? placement * glm::inverse(world) : glm::mat4(1.0f);
    addObject(root, placement, invertible ? &worldToPlacement : nullptr, camera);
    // Stable, so items of equal depth keep the order of the walk from frame to frame.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
}

} // namespace engine

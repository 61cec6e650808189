/*
 * Builds the draw items of one frame from the scene. collect() empties both lists, walks the
 * scene's objects, then lets collectParticles() append to the same lists, and only then sorts the
 * transparent one, so that objects and particles blend in one common order. The opaque list stays
 * in the order of collection.
 */
#include "engine/render/RenderList.h"
#include "engine/scene/ComponentData.h"

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

namespace engine {
// Turning by -90 degrees about X takes +Y to -Z, which camera.rotation then carries into the
// world; one matrix serves every quad of the frame.
void RenderList::collectParticles(const Scene& scene, const Camera& camera) {
    // A quad is a plane facing +Y: turned so that +Y points back at the camera.
    const glm::mat4 facing =
        glm::mat4_cast(camera.rotation * glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
    for (const ParticleEffect* effect : scene.findBehaviours<ParticleEffect>()) {
        if (!effect->isActiveAndEnabled() || effect->particles().empty())
            continue;
        // Parsed once per effect; each particle copies it and replaces only the colour.
        const Material base = Material::parse(effect->material());
        const MeshDef mesh = ParticleEffect::unitMesh(effect->settings.shape);
        for (const Particle& p : effect->particles()) {
            // The negated comparison also skips a NaN size.
            if (!(p.size > 1e-6f))
                continue; // shrunk to nothing: no picture, and a singular model matrix
            DrawItem item;
            item.object = &effect->gameObject();
            item.mesh = mesh;
            item.material = base;
            item.material.color = glm::clamp(p.color, glm::vec4(0.0f), glm::vec4(1.0f));
            item.model = glm::translate(glm::mat4(1.0f), p.position);
            if (effect->settings.shape == ParticleShape::Quad)
                item.model *= facing;
            item.model = glm::scale(item.model, glm::vec3(p.size));
            item.depth = camera.depthOf(p.position);
            (item.material.transparent() ? transparent_ : opaque_).push_back(std::move(item));
        }
    }
}

void RenderList::collect(const Scene& scene, const Camera& camera) {
    opaque_.clear();
    transparent_.clear();
    for (GameObject* object : scene.objects()) {
        if (!object->activeInHierarchy() || object->isDestroyed() || !object->data().is_object())
            continue;
        const nlohmann::json* meshJson = ComponentData::find(object->data(), "mesh");
        if (!meshJson || (meshJson->is_object() && !MeshRenderer::meshVisible(*meshJson)))
            continue;
        std::string error;
        auto mesh = PrimitiveMesh::parse(*meshJson, &error);
        if (!mesh) {
            // reported_ is not emptied with the lists, so a broken mesh does not fill the log
            // frame after frame.
            std::string line = fmt::format("Mesh of \"{}\": {}", object->path(), error);
            if (reported_.insert(line).second)
                log(line);
            continue;
        }
        DrawItem item;
        item.object = object;
        item.mesh = *mesh;
        if (const nlohmann::json* materialJson = ComponentData::find(object->data(), "material"))
            item.material = Material::parse(*materialJson);
        item.model = object->transform().localToWorldMatrix();
        item.depth = camera.depthOf(glm::vec3(item.model[3]));
        (item.material.transparent() ? transparent_ : opaque_).push_back(std::move(item));
    }
    collectParticles(scene, camera);
    // Stable, so items of equal depth keep their order of collection, objects before particles:
    // depths 2, 5, 5 become 5, 5, 2 with the two fives as they were.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
}

} // namespace engine

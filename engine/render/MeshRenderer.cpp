/*
 * Reads and edits the mesh visibility and material kept in an object's JSON data, holding no state
 * of its own. Lookups go through ComponentData, and an absent mesh makes queries false and
 * visibility changes do nothing.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/scene/ComponentData.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {
// The object's mesh definition, or null when it has none (or not as an object).
template <typename Json>
Json* meshOf(Json& data) {
    // Json deduces as const or non-const, so one lookup serves both readers and writers.
    Json* mesh = ComponentData::find(data, "mesh");
    return mesh != nullptr && mesh->is_object() ? mesh : nullptr;
}
} // namespace

bool MeshRenderer::hasMesh(const GameObject& obj) {
    return meshOf(obj.data()) != nullptr;
}

bool MeshRenderer::meshVisible(const nlohmann::json& mesh) {
    if (!mesh.is_object())
        return false;
    auto it = mesh.find("visible");
    // Only an explicit false hides the mesh; a missing or non-boolean value counts as visible.
    return it == mesh.end() || !it->is_boolean() || it->get<bool>();
}

bool MeshRenderer::isVisible(const GameObject& obj) {
    const nlohmann::json* mesh = meshOf(obj.data());
    return mesh && meshVisible(*mesh);
}

void MeshRenderer::setVisible(GameObject& obj, bool visible) {
    if (nlohmann::json* mesh = meshOf(obj.data()))
        (*mesh)["visible"] = visible;
}

nlohmann::json MeshRenderer::material(const GameObject& obj) {
    const nlohmann::json* holder = ComponentData::holderOf(obj.data(), "material");
    return holder ? holder->at("material") : nlohmann::json();
}

void MeshRenderer::setMaterial(GameObject& obj, const nlohmann::json& material) {
    nlohmann::json& data = obj.data();
    if (!data.is_object())
        data = nlohmann::json::object();
    // An existing material is replaced where it lies; otherwise the new one goes beside the mesh,
    // or at the top level when there is neither.
    nlohmann::json* holder = ComponentData::holderOf(data, "material");
    if (!holder)
        holder = ComponentData::holderOf(data, "mesh");
    // Null removes the material rather than storing a null value.
    if (material.is_null()) {
        if (holder)
            holder->erase("material");
        return;
    }
    (holder ? *holder : data)["material"] = material;
}

} // namespace engine

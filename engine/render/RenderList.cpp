#include "engine/render/RenderList.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {
namespace {
const nlohmann::json* member(const nlohmann::json& data, const char* key) {
    if (auto it = data.find(key); it != data.end())
        return &*it;
    if (auto c = data.find("components"); c != data.end() && c->is_object())
        if (auto it = c->find(key); it != c->end())
            return &*it;
    return nullptr;
}
} // namespace

void RenderList::collect(const Scene& scene, const Camera& camera) {
    opaque_.clear();
    transparent_.clear();
    for (GameObject* object : scene.objects()) {
        if (!object->activeInHierarchy() || object->isDestroyed() || !object->data().is_object())
            continue;
        const nlohmann::json* meshJson = member(object->data(), "mesh");
        if (!meshJson)
            continue;
        std::string error;
        auto mesh = PrimitiveMesh::parse(*meshJson, &error);
        if (!mesh) {
            std::string line = fmt::format("Mesh of \"{}\": {}", object->path(), error);
            if (reported_.insert(line).second)
                log(line);
            continue;
        }
        DrawItem item;
        item.object = object;
        item.mesh = *mesh;
        if (const nlohmann::json* materialJson = member(object->data(), "material"))
            item.material = Material::parse(*materialJson);
        item.model = object->transform().localToWorldMatrix();
        item.depth = camera.depthOf(glm::vec3(item.model[3]));
        (item.material.transparent() ? transparent_ : opaque_).push_back(std::move(item));
    }
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
}

} // namespace engine

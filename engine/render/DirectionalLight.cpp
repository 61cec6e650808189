/*
 * Picks the scene's light by walking the objects in order and stopping at the first active one
 * that has a light definition. Direction comes from that object's transform, the rest from its
 * JSON, and the member defaults stand when no object qualifies.
 */
#include "engine/render/DirectionalLight.h"
#include "engine/scene/ComponentData.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {
DirectionalLight DirectionalLight::fromScene(const Scene& scene) {
    DirectionalLight light;
    for (GameObject* object : scene.objects()) {
        if (!object->activeInHierarchy() || !object->data().is_object())
            continue;
        if (const nlohmann::json* def = ComponentData::findObject(object->data(), "light")) {
            light.direction = glm::normalize(object->transform().forward());
            light.applyDefinition(*def);
            break;
        }
    }
    return light;
}

void DirectionalLight::applyDefinition(const nlohmann::json& def) {
    if (!def.is_object())
        return;
    // A fourth entry is ignored but must still be a number, or the whole colour is rejected.
    if (auto c = def.find("color");
        c != def.end() && c->is_array() && c->size() >= 3 &&
        std::all_of(c->begin(), c->end(), [](const auto& v) { return v.is_number(); }))
        color = glm::vec3((*c)[0].get<float>(), (*c)[1].get<float>(), (*c)[2].get<float>());
    // Out-of-range numbers are clamped, not rejected: intensity -2 becomes 0, ambient 1.7 becomes
    // 1.
    if (auto i = def.find("intensity"); i != def.end() && i->is_number())
        intensity = std::max(0.0f, i->get<float>());
    if (auto a = def.find("ambient"); a != def.end() && a->is_number())
        ambient = std::clamp(a->get<float>(), 0.0f, 1.0f);
}

} // namespace engine

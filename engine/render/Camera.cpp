/*
 * Turns a scene object's placement and JSON settings into a camera, then converts between screen
 * pixels and world space with it. Settings pass through applyDefinition, which changes only what a
 * valid member names, so the defaults survive a partial definition. Both screen-to-world methods
 * start from viewDirection, and worldToScreenPoint does the same arithmetic backwards, so a change
 * to one side must be made to the other.
 */
#include "engine/render/Camera.h"
#include "engine/scene/ComponentData.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

namespace engine {
namespace {
// Zero, a negative number or a non-number leaves `out` as it was.
void readPositive(const nlohmann::json& def, const char* key, float& out) {
    if (auto it = def.find(key); it != def.end() && it->is_number() && it->get<float>() > 0.0f)
        out = it->get<float>();
}
} // namespace

Camera Camera::fromScene(const Scene& scene, glm::vec2 viewport) {
    if (const GameObject* object = scene.find(kMainCameraName))
        return fromObject(*object, viewport);
    Camera camera;
    camera.viewport = viewport;
    return camera;
}

Camera Camera::fromObject(const GameObject& object, glm::vec2 viewport) {
    Camera camera;
    camera.viewport = viewport;
    camera.position = object.transform().position();
    camera.rotation = object.transform().rotation();
    if (const nlohmann::json* def = ComponentData::findObject(object.data(), "camera"))
        camera.applyDefinition(*def);
    return camera;
}

void Camera::applyDefinition(const nlohmann::json& def) {
    if (!def.is_object())
        return;
    readPositive(def, "fieldOfView", fieldOfView);
    // Read second, so "fov" wins when both names are present.
    readPositive(def, "fov", fieldOfView);
    // At 180 degrees the tangent of the half angle has no finite value, so the angle stops short
    // of it.
    if (fieldOfView >= 179.0f)
        fieldOfView = 179.0f;
    readPositive(def, "near", nearClip);
    readPositive(def, "far", farClip);
    // Keeps the depth range from being empty or reversed: near 2 with far 1 gives far 2000.
    if (farClip <= nearClip)
        farClip = nearClip * 1000.0f;
    if (auto it = def.find("clearColor"); it != def.end() && it->is_array() && it->size() >= 3) {
        bool numbers = true;
        // Every entry is checked, even past the fourth, because get<float>() throws on a
        // non-number; one bad entry keeps the old colour.
        for (const auto& v : *it)
            numbers = numbers && v.is_number();
        if (numbers)
            clearColor = glm::vec4((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                                   it->size() >= 4 ? (*it)[3].get<float>() : 1.0f);
    }
    if (auto it = def.find("sky"); it != def.end())
        if (std::optional<Sky> parsed = Sky::parse(*it))
            sky = parsed;
}

float Camera::aspect() const {
    return viewport.y > 0.0f ? viewport.x / viewport.y : 1.0f;
}

glm::mat4 Camera::viewMatrix() const {
    // The conjugate is the inverse rotation only for a unit quaternion, hence the normalize.
    return glm::mat4_cast(glm::conjugate(glm::normalize(rotation))) *
           glm::translate(glm::mat4(1.0f), -position);
}

glm::mat4 Camera::projectionMatrix() const {
    // Left-handed camera space (z forward) into GL's clip space with depth -1..1.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClip, farClip);
}

// Example: 540x960 at 60 degrees, point (540, 480): nx = 1, ny = 0, so x = 0.577 * 0.5625 = 0.325.
glm::vec3 Camera::viewDirection(glm::vec2 screen) const {
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const float nx = viewport.x > 0.0f ? 2.0f * screen.x / viewport.x - 1.0f : 0.0f;
    const float ny = viewport.y > 0.0f ? 2.0f * screen.y / viewport.y - 1.0f : 0.0f;
    return {nx * tanHalf * aspect(), ny * tanHalf, 1.0f};
}

Ray Camera::screenPointToRay(glm::vec2 screen) const {
    const glm::vec3 dir = viewDirection(screen);
    Ray ray;
    // `dir` has z = 1, so scaling it by nearClip lands exactly on the near plane; the normalized
    // direction would fall short away from the centre.
    ray.origin = position + rotation * (dir * nearClip);
    ray.direction = glm::normalize(rotation * dir);
    return ray;
}

glm::vec3 Camera::screenToWorldPoint(glm::vec3 screen) const {
    return position + rotation * (viewDirection(glm::vec2(screen)) * screen.z);
}

glm::vec3 Camera::worldToScreenPoint(glm::vec3 world) const {
    const glm::vec3 local = glm::conjugate(rotation) * (world - position);
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point level with the camera would divide by zero, so it gets the viewport centre.
    if (std::abs(local.z) < 1e-12f)
        return {viewport * 0.5f, local.z};
    const float nx = local.x / (local.z * tanHalf * aspect());
    const float ny = local.y / (local.z * tanHalf);
    return {(nx + 1.0f) * 0.5f * viewport.x, (ny + 1.0f) * 0.5f * viewport.y, local.z};
}

float Camera::depthOf(glm::vec3 world) const {
    return glm::dot(world - position, forward());
}

} // namespace engine

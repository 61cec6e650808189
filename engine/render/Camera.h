// A perspective camera as plain math, with no GL: the renderer draws with it and the game aims
// with it (screen point -> world ray or point at a depth, and back) in headless runs too.
// Conventions of the engine: +X right, +Y up, +Z forward (left-handed); screen points in pixels
// with the origin at the bottom left; the depth of a point is its distance along the camera's
// forward axis, in world units.
#pragma once

#include "engine/render/Sky.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace engine {

class GameObject;
class Scene;

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f}; // unit length
    [[nodiscard]] glm::vec3 getPoint(float distance) const { return origin + direction * distance; }
};

// A plain value: copying a camera copies its settings.
class Camera {
public:
    // The name of the object whose placement and "camera" definition the scene is drawn with.
    static constexpr const char* kMainCameraName = "Main Camera";

    Camera() = default;

    // The camera of `scene`: the active object named "Main Camera" (its world placement and its
    // "camera" member, directly in data() or under "components"), or the default camera at the
    // origin looking along +Z when there is none.
    [[nodiscard]] static Camera fromScene(const Scene& scene, glm::vec2 viewport);
    // Placement from the object, settings from its definition.
    [[nodiscard]] static Camera fromObject(const GameObject& object, glm::vec2 viewport);
    // Reads {"fov"|"fieldOfView": deg, "near": m, "far": m, "clearColor": [r,g,b(,a)], "sky": {...}}
    // (see Sky); absent or malformed members keep their current values.
    void applyDefinition(const nlohmann::json& def);

    // --- settings ---
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    glm::vec4 clearColor{0.19f, 0.3f, 0.47f, 1.0f};
    std::optional<Sky> sky; // drawn where no surface covers the picture; else the clear colour
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec2 viewport{540.0f, 960.0f}; // pixels

    [[nodiscard]] float aspect() const;
    [[nodiscard]] glm::vec3 forward() const { return rotation * glm::vec3(0, 0, 1); }

    // World -> camera space (x right, y up, z forward).
    [[nodiscard]] glm::mat4 viewMatrix() const;
    // Camera space -> GL clip space (depth -1..1 from near to far).
    [[nodiscard]] glm::mat4 projectionMatrix() const;

    // The ray from the near plane through the screen point.
    [[nodiscard]] Ray screenPointToRay(glm::vec2 screen) const;
    // The world point under screen (x, y) at depth z along the forward axis.
    [[nodiscard]] glm::vec3 screenToWorldPoint(glm::vec3 screen) const;
    // The screen point (x, y in pixels) of a world point, and its depth in z (negative behind
    // the camera, where x and y are mirrored and mean nothing).
    [[nodiscard]] glm::vec3 worldToScreenPoint(glm::vec3 world) const;
    // Depth of a world point along the forward axis (for sorting).
    [[nodiscard]] float depthOf(glm::vec3 world) const;

private:
    // Camera-space direction through the screen point, with z = 1.
    [[nodiscard]] glm::vec3 viewDirection(glm::vec2 screen) const;
};

} // namespace engine

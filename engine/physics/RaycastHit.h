// The nearest hit of a ray query (PhysicsWorld::raycast).
#pragma once

#include <glm/glm.hpp>

namespace engine {

class GameObject;
class Collider;

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr; // the collider's object
    glm::vec3 point{0.0f};            // world hit point
    glm::vec3 normal{0.0f};           // world surface normal at the hit
    float distance = 0.0f;            // from the ray's origin, in world units
};

} // namespace engine

// A contact start as handed to onCollisionEnter: plain data about the other side, valid only
// for the duration of the call (the physics world builds it after the step and does not keep it).
#pragma once

#include <glm/glm.hpp>

namespace engine {

class GameObject;
class Collider;
class Rigidbody;

struct Collision {
    GameObject* gameObject = nullptr; // the other collider's object
    Collider* collider = nullptr;     // the other collider
    Rigidbody* rigidbody = nullptr;   // the other side's rigid body, or null for a static collider
    glm::vec3 point{0.0f};            // a world contact point
    glm::vec3 normal{0.0f};           // world normal, pointing from the other side to the receiver
    glm::vec3 relativeVelocity{0.0f}; // the receiver's velocity minus the other's at the start
};

} // namespace engine

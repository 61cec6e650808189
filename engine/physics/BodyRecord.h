// What the physics world keeps for each Bullet object it made from the scene: the object, its
// shapes and the collider parts they were made from, compared step to step so that nothing is
// rebuilt while the scene stands still. Internal to engine/physics.
#pragma once

#include <btBulletDynamicsCommon.h>
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// One collider's part of a body, in the body's frame; compared step to step to know when the
// shapes must be rebuilt or resized.
struct BodyPart {
    Collider* collider = nullptr;
    unsigned version = 0;
    glm::vec3 pos{0.0f};
    glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    bool operator==(const BodyPart&) const = default;

    // The collider's part of the body whose object is `bodyObject` (the collider's own object or
    // one above it): its placement in the body's frame (the body object's world position and
    // rotation, without scale), from local placements only, so that it stays bit-identical
    // while the body moves.
    [[nodiscard]] static BodyPart of(Collider& c, const GameObject& bodyObject);
};

enum class BodyKind { Dynamic, Static, Trigger };

// A Bullet object of the world and what it was made from.
struct BodyRecord {
    // What every step reads comes first.
    BodyKind kind = BodyKind::Static;
    bool seen = false;
    bool kinematic = false; // Dynamic: the body's kinematic flag when it was last built
    bool resized = false;   // its shapes were resized in place in this gather
    uint32_t id = 0;        // creation order: keeps pair keys and iteration stable between runs
    unsigned rbVersion = 0;
    GameObject* owner = nullptr;               // the object whose placement the Bullet object has
    Rigidbody* rb = nullptr;                   // Dynamic: its body; Trigger: the body above it, or null
    std::unique_ptr<btCollisionObject> object; // a btRigidBody unless BodyKind::Trigger
    std::unique_ptr<btDefaultMotionState> motion;
    glm::vec3 lastPos{0.0f};
    glm::quat lastRot{1.0f, 0.0f, 0.0f, 0.0f};
    btVector3 preStepVelocity{0, 0, 0};
    // The parts the Bullet object was built from. A gather offers the parts it finds in order;
    // while they equal these, nothing is written (`matched` counts them), and from the first
    // difference on they are collected in nextParts.
    std::vector<BodyPart> parts, nextParts;
    size_t matched = 0;
    bool partsDiffer = false;
    const void* key = nullptr; // where the world's map keeps it
    std::shared_ptr<const bool> ownerAlive;
    std::shared_ptr<const bool> rbAlive;
    std::shared_ptr<const bool> keyAlive;   // the thing the record is keyed by
    std::unique_ptr<btCompoundShape> shape; // null when the single part is used as it is
    btCollisionShape* collisionShape = nullptr;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;

    void offer(const BodyPart& p);
    // Whether the parts offered in this gather differ from `parts`; if so, nextParts holds them.
    [[nodiscard]] bool partsChanged();
    // Marks the record wanted in this gather, its parts to be gathered afresh.
    void touch() {
        if (!seen) {
            seen = true;
            matched = 0;
            partsDiffer = false;
        }
    }

    [[nodiscard]] btRigidBody* body() const {
        return kind == BodyKind::Trigger ? nullptr : static_cast<btRigidBody*>(object.get());
    }
    [[nodiscard]] Rigidbody* liveRb() const;
    [[nodiscard]] Collider* colliderAt(int index) const;
    // The collider of a contact at `worldPoint`. Bullet names the child of a compound that
    // touched in some pairs only (not, for one, when a convex body is the pair's first side);
    // without it the child is the one whose bounds lie nearest the point.
    [[nodiscard]] Collider* colliderTouching(int index, const btVector3& worldPoint) const;
};

// The key of a pair of records, the same whichever comes first.
inline uint64_t pairKey(const BodyRecord& x, const BodyRecord& y) {
    const uint64_t lo = x.id < y.id ? x.id : y.id, hi = x.id < y.id ? y.id : x.id;
    return (hi << 32) | lo;
}

} // namespace engine

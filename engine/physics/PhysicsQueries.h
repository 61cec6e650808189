// The physics world's queries on Bullet's collision world: the colliders that a sphere
// overlaps and the nearest collider a ray meets, with layer masks and the choice of triggers
// applied per collider. The world brings Bullet up to date with the scene before it asks.
// Internal to engine/physics.
#pragma once

#include "engine/physics/RaycastHit.h"

#include <glm/glm.hpp>
#include <optional>
#include <vector>

class btCollisionWorld;

namespace engine {

class Collider;

class PhysicsQueries {
public:
    static constexpr unsigned kAllLayers = ~0u;

    // Does not own the world; it must outlive the queries.
    explicit PhysicsQueries(btCollisionWorld& world) : world_(world) {}
    PhysicsQueries(const PhysicsQueries&) = delete;
    PhysicsQueries& operator=(const PhysicsQueries&) = delete;

    // Every collider whose shape reaches within `radius` (> 0) of `center`, each once.
    [[nodiscard]] std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius, unsigned layerMask,
                                                       bool includeTriggers) const;
    // The nearest collider hit by the ray from `origin` along the unit `direction` within
    // `maxDistance` (> 0).
    [[nodiscard]] std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                    float maxDistance, unsigned layerMask, bool includeTriggers) const;

private:
    btCollisionWorld& world_;
};

} // namespace engine

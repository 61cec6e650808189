// Bullet shapes for colliders: the collider's definition at a world scale, with margins chosen
// so that the shape keeps its size. Internal to engine/physics.
#pragma once

#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <memory>

namespace engine {

// A Bullet shape for the collider at that world scale; `inner` receives its smallest half extent
// (the size below which a step's motion needs continuous collision).
[[nodiscard]] std::unique_ptr<btCollisionShape> makeBulletShape(const ColliderDef& def, const glm::vec3& scale,
                                                                float& inner);

} // namespace engine

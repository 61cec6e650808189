// What the physics world keeps for each fixed joint: the behaviour, the two body records it
// holds and Bullet's constraint once both bodies exist. Internal to engine/physics.
#pragma once

#include <btBulletDynamicsCommon.h>
#include <memory>

namespace engine {

class FixedJoint;
struct BodyRecord;

struct JointRecord {
    FixedJoint* joint = nullptr;
    std::shared_ptr<const bool> jointAlive;
    BodyRecord* a = nullptr; // owned by the world's records; cleared when either goes
    BodyRecord* b = nullptr;
    std::unique_ptr<btFixedConstraint> constraint;
    bool seen = false;
};

} // namespace engine

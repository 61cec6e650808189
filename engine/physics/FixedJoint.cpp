/*
 * Keeps a handle to the joint's other body and tells the physics world when the joint is enabled,
 * disabled or destroyed.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

FixedJoint::~FixedJoint() {
    PhysicsWorld::behavioursChanged();
}

void FixedJoint::onEnable() {
    PhysicsWorld::behavioursChanged();
}

void FixedJoint::onDisable() {
    PhysicsWorld::behavioursChanged();
}

Rigidbody* FixedJoint::connectedBody() const {
    // The token comes before isDestroyed(), which must not be called on a freed body.
    if (!connected_ || !connectedAlive_ || !*connectedAlive_ || connected_->isDestroyed())
        return nullptr;
    return connected_;
}

void FixedJoint::setConnectedBody(Rigidbody* body) {
    connected_ = body;
    connectedAlive_ = body ? body->lifeToken() : nullptr;
}

} // namespace engine

// A fixed joint: holds the rigid body of its object and `connectedBody` together in the relative
// placement they had when the world first joined them. Destroying the behaviour (or disabling
// it, or either body going away) breaks the joint at the next step.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ObjectHandle.h"

namespace engine {

class Rigidbody;

class FixedJoint final : public Behaviour {
public:
    FixedJoint() = default;
    ~FixedJoint() override;

    // Tell the physics worlds to look for joints again.
    void onEnable() override;
    void onDisable() override;

    // The other body; a handle, since that body may be destroyed before the joint.
    [[nodiscard]] Rigidbody* connectedBody() const;
    void setConnectedBody(Rigidbody* body);

private:
    Rigidbody* connected_ = nullptr;
    std::shared_ptr<const bool> connectedAlive_;
};

} // namespace engine

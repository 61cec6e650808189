// Where the physics world plugs into the fixed step. Each fixed step calls step(fixedDeltaTime)
// exactly once after the fixedUpdate hooks, then dispatchContacts() to hand the contacts that
// began during the step to the behaviours (onCollisionEnter/onTriggerEnter).
#pragma once

namespace engine {

class Scene;

class PhysicsHook {
public:
    virtual ~PhysicsHook() = default;
    virtual void step(double fixedDeltaTime) = 0;
    virtual void dispatchContacts(Scene& scene) = 0;
};

} // namespace engine

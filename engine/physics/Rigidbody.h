// A rigid body on a scene object, as a behaviour. The physics world makes its Bullet body at the
// next step after the behaviour is enabled on an active object, from the solid colliders of the
// object and of its children (down to the next Rigidbody), and removes it when the behaviour is
// disabled or destroyed: the object then stays where it is and moves with its parent again.
// Settings made before the body exists are kept and applied when it is made.
// Dynamic bodies write their placement to the object after each step; kinematic bodies follow
// their object (the world reads it before each step, and they push dynamic bodies).
#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/glm.hpp>

class btRigidBody;

namespace engine {

class PhysicsWorld;

enum class ForceMode {
    Impulse,        // a change of momentum (mass x velocity), at once
    VelocityChange, // a change of velocity, at once, whatever the mass
};

// The definition of a rigid body (a template's "rigidbody" member maps onto it).
struct RigidbodyDef {
    float mass = 1.0f; // kg, > 0
    bool useGravity = true;
    bool isKinematic = false;
};

class Rigidbody final : public Behaviour {
public:
    Rigidbody() = default;
    explicit Rigidbody(RigidbodyDef def) : def_(def) {}
    ~Rigidbody() override;

    // Tell the physics worlds to look for bodies again.
    void onEnable() override;
    void onDisable() override;

    // {"mass": m, "useGravity": bool, "isKinematic": bool, "velocity": [x,y,z]}. Throws
    // std::invalid_argument on a malformed member.
    void load(const nlohmann::json& props, JsonReader& in, const std::string& at) override;

    [[nodiscard]] float mass() const { return def_.mass; }
    // Values <= 0 are refused (logged): a dynamic body needs a mass.
    void setMass(float mass);
    [[nodiscard]] bool useGravity() const { return def_.useGravity; }
    void setUseGravity(bool on);
    [[nodiscard]] bool isKinematic() const { return def_.isKinematic; }
    void setKinematic(bool on);

    // World linear velocity (units/s) and angular velocity (radians/s).
    [[nodiscard]] glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    [[nodiscard]] glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& w);
    // World position of the body's centre (the object's position).
    [[nodiscard]] glm::vec3 position() const;

    void addForce(const glm::vec3& amount, ForceMode mode = ForceMode::Impulse);
    // An explosion's push: an impulse of `force` x (1 - d / radius) along the line from `center`
    // to the body, d being the distance between them (linear falloff, nothing at or beyond
    // `radius`; a body at the very centre is pushed straight up). `upwardsModifier` lifts the
    // point the push comes from by that much below the centre, as a blast from the ground.
    void addExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier = 0.0f);

    // Whether the world has made its Bullet body.
    [[nodiscard]] bool hasBody() const { return body_ != nullptr; }
    // Whether Bullet has put the body to sleep (at rest for a while; it wakes when something
    // touches or moves it). False without a body.
    [[nodiscard]] bool isSleeping() const;
    // Grows with each change of mass, gravity or kinematic flag.
    [[nodiscard]] unsigned version() const { return version_; }

private:
    friend class BodySync;
    // Called by the world's sync: attaches the Bullet body (null: detached) and applies what was set
    // before it existed.
    void attachBody(btRigidBody* body);

    RigidbodyDef def_;
    unsigned version_ = 0;
    btRigidBody* body_ = nullptr; // owned by the PhysicsWorld while attached
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 pendingImpulse_{0.0f}; // impulses given before the body existed
};

} // namespace engine

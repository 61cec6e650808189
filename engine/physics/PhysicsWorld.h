// The physics world of a scene, on Bullet, plugged into the frame loop as its PhysicsHook.
//
// Each fixed step (step()):
//   1. reads the physics parts of new objects' template data ("rigidbody", "colliders") into
//      Rigidbody and Collider behaviours (once per object);
//   2. brings Bullet up to date with the scene: bodies for enabled Rigidbody behaviours on
//      active objects, compound shapes from the enabled solid colliders of each body's object and
//      children (rebuilt when a collider or a child's placement changes), static bodies
//      for solid colliders with no Rigidbody above them, sensor objects for triggers, fixed joints;
//      a change of scale alone resizes the shapes in place, so the body stays in Bullet's world
//      with its contacts; kinematic bodies, triggers and objects moved by code take their
//      placement from the scene;
//   3. steps Bullet exactly once with stepSimulation(dt, 1, dt), so Bullet keeps no clock of its
//      own;
//   4. writes the dynamic bodies' placement to their objects, and collects the contact pairs that
//      began touching in this step, once per pair of bodies, as plain data.
// dispatchContacts() then hands them to the behaviours (onCollisionEnter / onTriggerEnter), never
// from inside Bullet. A trigger reports entries with solid colliders when one of the two sides has
// a rigid body; triggers do not report each other. A contact whose side was destroyed by an
// earlier hook of the same dispatch is not delivered to or about that side.
//
// The work is split in units of its own: BodySync (steps 1 and 2, the joints and the write-back
// of step 4), ContactCollector (the contacts of step 4 and their dispatch), PhysicsQueries (the
// overlap and ray queries), BulletShapes (a collider's Bullet shape) and BodyRecord (what is kept
// per Bullet object).
//
// Install with PhysicsWorld::install(engine) (the engine then owns the world).
#pragma once

#include "engine/core/PhysicsHook.h"
#include "engine/physics/RaycastHit.h"

#include <cstddef>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Engine;
class Scene;
class Collider;
class GameObject;

class PhysicsWorld : public PhysicsHook {
public:
    static constexpr unsigned kAllLayers = ~0u;

    // Does not own the scene; it must outlive the world.
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Makes a world for the engine's scene and installs it as the engine's physics hook (the
    // engine owns it; it replaces any previous hook). The reference lives as long as the hook.
    static PhysicsWorld& install(Engine& engine);
    // Registers "Rigidbody", "Collider" and "FixedJoint" with BehaviourRegistry, so that templates
    // may also list them among their behaviours. Call once at start-up (idempotent).
    static void registerBehaviours();
    // The world installed in the current engine, or null.
    [[nodiscard]] static PhysicsWorld* current();

    void step(double fixedDeltaTime) override;
    void dispatchContacts(Scene& scene) override;

    // World gravity in units/s² (default (0, -9.81, 0)). A new gravity reaches every body that
    // takes the world's and wakes the dynamic ones; setting the same one again does nothing.
    [[nodiscard]] glm::vec3 gravity() const;
    void setGravity(const glm::vec3& g);

    // Steps 1 and 2 of step() without stepping: queries call it so that what the scene holds
    // now is what they see.
    void sync();

    // Every enabled collider whose shape reaches within `radius` of `center`, whose object's
    // layer is in `layerMask`; each collider once, in no particular order.
    [[nodiscard]] std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius,
                                                       unsigned layerMask = kAllLayers,
                                                       bool includeTriggers = true);
    // The nearest collider hit by the ray within maxDistance (direction need not be unit length),
    // triggers left out unless asked for.
    [[nodiscard]] std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                    float maxDistance, unsigned layerMask = kAllLayers,
                                                    bool includeTriggers = false);
    // raycast() straight down (-Y).
    [[nodiscard]] std::optional<RaycastHit> raycastDown(const glm::vec3& origin, float maxDistance,
                                                        unsigned layerMask = kAllLayers);
    // Rigidbody::addExplosionForce on every rigid body with a collider in the sphere (layer mask on
    // the colliders' objects) whose centre lies within `radius`; returns how many bodies it pushed.
    int explode(const glm::vec3& center, float radius, float force, unsigned layerMask = kAllLayers,
                float upwardsModifier = 0.0f);

    // Bullet objects in the world (bodies, static bodies and triggers), and joints.
    [[nodiscard]] size_t objectCount() const;
    [[nodiscard]] size_t jointCount() const;
    [[nodiscard]] long long stepCount() const;
    // Bullet objects that were taken out of Bullet's world and added back with a new shape or
    // new settings, and shapes that were resized in place (an object whose scale changes keeps
    // its Bullet object), since the world was made.
    [[nodiscard]] long long rebuildCount() const;
    [[nodiscard]] long long rescaleCount() const;

private:
    friend class Rigidbody;
    friend class Collider;
    friend class FixedJoint;
    // Called by those behaviours when they become enabled on an active object, stop being so,
    // or go from memory: the worlds must look for them again.
    static void behavioursChanged();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine

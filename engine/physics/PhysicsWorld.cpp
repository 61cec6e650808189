#include "engine/physics/PhysicsWorld.h"

#include "engine/runtime/Engine.h"
#include "engine/physics/BodySync.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactCollector.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/BehaviourRegistry.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>

namespace engine {

using bullet::toBt;
using bullet::toGlm;

// Bullet's world and the units that keep it: the sync with the scene, the contacts, the queries.
struct PhysicsWorld::Impl {
    explicit Impl(Scene& s)
        : scene(s), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config),
          bodies(s, world, dispatcher, contacts), queries(world) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Bounds of awake objects only: static ones change only when the sync moves or resizes
        // them, and it refreshes theirs then.
        world.setForceUpdateAllAabbs(false);
    }

    Scene& scene;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    ContactCollector contacts;
    BodySync bodies; // after `contacts` and `world`, which it uses until it is gone
    PhysicsQueries queries;
    long long steps = 0;
};

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::install(Engine& engine) {
    auto world = std::make_unique<PhysicsWorld>(engine.scene());
    PhysicsWorld& ref = *world;
    engine.setPhysicsHook(std::move(world));
    return ref;
}

void PhysicsWorld::behavioursChanged() {
    BodySync::behavioursChanged();
}

void PhysicsWorld::registerBehaviours() {
    BehaviourRegistry::add<Rigidbody>("Rigidbody");
    BehaviourRegistry::add<Collider>("Collider");
    BehaviourRegistry::add<FixedJoint>("FixedJoint");
}

PhysicsWorld* PhysicsWorld::current() {
    return Engine::exists() ? dynamic_cast<PhysicsWorld*>(Engine::get().physicsHook()) : nullptr;
}

void PhysicsWorld::sync() {
    impl_->bodies.sync();
}

void PhysicsWorld::step(double fixedDeltaTime) {
    Impl& m = *impl_;
    // 1 and 2: the scene's physics into Bullet.
    m.bodies.sync();
    m.bodies.makeJoints();
    m.bodies.savePreStepVelocities();
    // 3: one Bullet step.
    const auto dt = static_cast<btScalar>(fixedDeltaTime);
    m.world.stepSimulation(dt, 1, dt);
    ++m.steps;
    // 4: placements back to the scene, and the contacts that began.
    m.bodies.writeBack();
    m.contacts.collect(m.dispatcher);
}

void PhysicsWorld::dispatchContacts(Scene& scene) {
    impl_->contacts.dispatch(scene);
}

glm::vec3 PhysicsWorld::gravity() const {
    return toGlm(impl_->world.getGravity());
}

void PhysicsWorld::setGravity(const glm::vec3& g) {
    // The same gravity again changes nothing: bodies at rest stay asleep (the battle sets it at
    // every shot, and waking the whole chapter each time would keep Bullet solving racks that
    // nothing touched).
    if (toBt(g) == impl_->world.getGravity())
        return;
    impl_->world.setGravity(toBt(g));
    impl_->bodies.applyGravity(g);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const glm::vec3& center, float radius, unsigned layerMask,
                                                   bool includeTriggers) {
    if (!(radius > 0.0f))
        return {};
    sync();
    return impl_->queries.overlapSphere(center, radius, layerMask, includeTriggers);
}

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, unsigned layerMask, bool includeTriggers) {
    float len = glm::length(direction);
    if (!(len > 0.0f) || !(maxDistance > 0.0f))
        return std::nullopt;
    sync();
    return impl_->queries.raycast(origin, direction / len, maxDistance, layerMask, includeTriggers);
}

std::optional<RaycastHit> PhysicsWorld::raycastDown(const glm::vec3& origin, float maxDistance,
                                                    unsigned layerMask) {
    return raycast(origin, glm::vec3(0.0f, -1.0f, 0.0f), maxDistance, layerMask, false);
}

int PhysicsWorld::explode(const glm::vec3& center, float radius, float force, unsigned layerMask,
                          float upwardsModifier) {
    std::vector<Rigidbody*> pushed;
    for (Collider* c : overlapSphere(center, radius, layerMask, false)) {
        Rigidbody* rb = c->attachedRigidbody();
        if (!rb || std::find(pushed.begin(), pushed.end(), rb) != pushed.end())
            continue;
        // The falloff is measured to the body's centre: a collider reaching into the sphere from a
        // body centred outside it is not pushed.
        if (glm::distance(rb->position(), center) >= radius)
            continue;
        pushed.push_back(rb);
        rb->addExplosionForce(force, center, radius, upwardsModifier);
    }
    return static_cast<int>(pushed.size());
}

size_t PhysicsWorld::objectCount() const {
    return static_cast<size_t>(impl_->world.getNumCollisionObjects());
}

size_t PhysicsWorld::jointCount() const {
    return static_cast<size_t>(impl_->world.getNumConstraints());
}

long long PhysicsWorld::stepCount() const {
    return impl_->steps;
}

long long PhysicsWorld::rebuildCount() const {
    return impl_->bodies.rebuildCount();
}

long long PhysicsWorld::rescaleCount() const {
    return impl_->bodies.rescaleCount();
}

} // namespace engine

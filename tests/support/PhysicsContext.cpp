/*
 * Adds a physics world to the engine fixture and builds simple bodies in its scene. The shapes are
 * ordinary scene objects with a collider, plus a rigidbody when they have mass. Recorders attached
 * to them append contacts to one journal, which journalCount() searches.
 */
#include "support/PhysicsContext.h"

#include "engine/scene/Layers.h"

#include <algorithm>

namespace testsupport {

void ContactRecorder::onCollisionEnter(const engine::Collision& c) {
    journal_->push_back(gameObject().name() + ">" + c.gameObject->name());
    // The copy is stored before the hook runs, since the hook may destroy either object.
    collisions.push_back(c);
    if (onContact)
        onContact(*this, *c.gameObject);
}

void ContactRecorder::onTriggerEnter(engine::Collider& other) {
    // Trigger entries reach only the journal; collisions holds no record of them.
    journal_->push_back(gameObject().name() + "~" + other.gameObject().name());
    if (onContact)
        onContact(*this, other.gameObject());
}

void PhysicsContext::SetUp() {
    // The base must run first, as engine() dereferences the engine created there.
    EngineFixture::SetUp();
    world_ = &engine::PhysicsWorld::install(engine());
}

engine::GameObject& PhysicsContext::floor() {
    // Centred at -0.5 with height 1, the top lies at -0.5 + 0.5 = 0.
    auto& f = box("floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}, 0.0f);
    f.setLayer(engine::Layers::nameToLayer("Floor"));
    f.setTag("kwib_ground");
    return f;
}

engine::GameObject& PhysicsContext::box(const std::string& name, const glm::vec3& pos, const glm::vec3& size,
                                        float mass, engine::GameObject* parent) {
    auto& o = scene().createObject(name, parent);
    o.transform().setPosition(pos);
    engine::ColliderDef d;
    d.shape = engine::ColliderShape::Box;
    d.size = size;
    o.addBehaviour<engine::Collider>(d);
    // A negative mass also yields a static body.
    if (mass > 0.0f)
        o.addBehaviour<engine::Rigidbody>(engine::RigidbodyDef{mass, true, false});
    return o;
}

engine::GameObject& PhysicsContext::sphere(const std::string& name, const glm::vec3& pos, float radius,
                                           float mass) {
    auto& o = scene().createObject(name);
    o.transform().setPosition(pos);
    engine::ColliderDef d;
    d.shape = engine::ColliderShape::Sphere;
    d.radius = radius;
    o.addBehaviour<engine::Collider>(d);
    if (mass > 0.0f)
        o.addBehaviour<engine::Rigidbody>(engine::RigidbodyDef{mass, true, false});
    return o;
}

int PhysicsContext::journalCount(const std::string& entry) const {
    // Entries must match in full, so "a>b" does not count "b>a".
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
}

} // namespace testsupport

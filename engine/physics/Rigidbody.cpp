/*
 * Keeps a body's settings and motion on the behaviour, and passes motion on to the Bullet body
 * while one is attached. Changes of mass, gravity or kinematic flag only update the definition and
 * raise the version counter. Velocities and impulses go straight to Bullet, or wait in the fields
 * until attachBody() hands them over.
 */
#include "engine/physics/Rigidbody.h"
#include "engine/util/JsonReader.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

namespace {

btVector3 toBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

} // namespace

Rigidbody::~Rigidbody() {
    PhysicsWorld::behavioursChanged();
}

void Rigidbody::onEnable() {
    PhysicsWorld::behavioursChanged();
}

void Rigidbody::onDisable() {
    PhysicsWorld::behavioursChanged();
}

void Rigidbody::load(const nlohmann::json& props, JsonReader& in, const std::string& at) {
    if (props.contains("mass")) {
        // Read into a copy, so that a refused mass leaves the earlier one in place.
        float mass = def_.mass;
        in.number(props, "mass", at, mass);
        if (mass > 0.0f)
            def_.mass = mass;
        else
            in.error(JsonReader::child(at, "mass"), "expected a positive number");
    }
    in.boolean(props, "useGravity", at, def_.useGravity);
    in.boolean(props, "isKinematic", at, def_.isKinematic);
    in.vec3(props, "velocity", at, velocity_);
    ++version_;
}

void Rigidbody::setMass(float mass) {
    // Written as a negation so that NaN is refused too.
    if (!(mass > 0.0f)) {
        logf("Rigidbody of \"{}\": mass {} refused, it must be above 0", gameObject().name(), mass);
        return;
    }
    if (def_.mass != mass) {
        def_.mass = mass;
        ++version_;
    }
}

void Rigidbody::setUseGravity(bool on) {
    if (def_.useGravity != on) {
        def_.useGravity = on;
        ++version_;
    }
}

void Rigidbody::setKinematic(bool on) {
    if (def_.isKinematic != on) {
        def_.isKinematic = on;
        ++version_;
    }
}

glm::vec3 Rigidbody::velocity() const {
    // While a body is attached Bullet's value is the current one; the field holds only what was
    // last set or saved.
    return body_ ? toGlm(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    velocity_ = v;
    if (body_) {
        body_->setLinearVelocity(toBt(v));
        // Bullet does not move a sleeping body, so a new velocity would show no effect until
        // something else woke it.
        body_->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    return body_ ? toGlm(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    angularVelocity_ = w;
    if (body_) {
        body_->setAngularVelocity(toBt(w));
        body_->activate(true);
    }
}

bool Rigidbody::isSleeping() const {
    return body_ != nullptr && !body_->isActive();
}

glm::vec3 Rigidbody::position() const {
    return body_ ? toGlm(body_->getWorldTransform().getOrigin()) : transform().position();
}

void Rigidbody::addForce(const glm::vec3& amount, ForceMode mode) {
    if (def_.isKinematic)
        return;
    // Bullet divides an impulse by the mass: a change of 3 on a mass of 4 becomes an impulse of
    // 12, which gives 3 again.
    glm::vec3 impulse = mode == ForceMode::VelocityChange ? amount * def_.mass : amount;
    if (body_) {
        body_->applyCentralImpulse(toBt(impulse));
        body_->activate(true);
    } else {
        pendingImpulse_ += impulse;
    }
}

void Rigidbody::addExplosionForce(float force, const glm::vec3& center, float radius, float upwardsModifier) {
    if (!(radius > 0.0f))
        return;
    glm::vec3 from = center - glm::vec3(0.0f, upwardsModifier, 0.0f);
    // Strength depends on the distance to the real centre, direction on the lowered point. With
    // force 100, radius 10, modifier 3 and a body 4 to the side, the strength is 60 along (0.8,
    // 0.6), so 48 sideways and 36 up.
    glm::vec3 pos = position();
    float d = glm::length(pos - center);
    if (d >= radius)
        return;
    glm::vec3 dir = pos - from;
    float len = glm::length(dir);
    dir = len > 1e-6f ? dir / len : glm::vec3(0.0f, 1.0f, 0.0f);
    addForce(dir * (force * (1.0f - d / radius)), ForceMode::Impulse);
}

void Rigidbody::attachBody(btRigidBody* body) {
    if (body_ && !body) {
        // Keep the last motion so that a body made again later goes on from there.
        velocity_ = toGlm(body_->getLinearVelocity());
        angularVelocity_ = toGlm(body_->getAngularVelocity());
    }
    // Motion is saved only on detaching with null, so a direct swap would start the new body from
    // older field values.
    body_ = body;
    if (body_) {
        body_->setLinearVelocity(toBt(velocity_));
        body_->setAngularVelocity(toBt(angularVelocity_));
        // Comes after setLinearVelocity(), which would overwrite the impulse's effect. A kinematic
        // body drops the impulse.
        if (!def_.isKinematic && pendingImpulse_ != glm::vec3(0.0f))
            body_->applyCentralImpulse(toBt(pendingImpulse_));
        pendingImpulse_ = glm::vec3(0.0f);
    }
}

} // namespace engine

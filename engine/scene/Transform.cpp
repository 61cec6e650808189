/*
 * Stores a local position, rotation and scale and derives the world pose and matrices from them on
 * demand. The setters here that take world values convert them through the parent into local ones,
 * then mark the subtree stale; later reads recompute from the parent chain and cache the result.
 * The hierarchy itself belongs to GameObject, and the parent and child calls only forward to it.
 * Rotations follow a left-handed frame in which local +z is forward.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {
// fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here, while 725 gives 5.
float wrapDegrees(float d) {
    float r = std::fmod(d, 360.0f);
    if (r < 0.0f)
        r += 360.0f;
    // fmod can leave 360 - tiny; show it as 0 as the editor would.
    if (r >= 360.0f - 1e-4f)
        r = 0.0f;
    return r;
}

} // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    owner_->setParent(parent ? &parent->gameObject() : nullptr, keepWorld);
}

size_t Transform::childCount() const {
    return owner_->children().size();
}

Transform& Transform::child(size_t index) const {
    return owner_->children().at(index)->transform();
}

Transform* Transform::find(std::string_view path) const {
    GameObject* o = owner_->find(path);
    return o ? &o->transform() : nullptr;
}

glm::mat4 Transform::localMatrix() const {
    // Builds T * R * S, so a point is scaled first, then rotated, then moved: with scale 2 and
    // position (1, 0, 0), the point (1, 0, 0) lands on (3, 0, 0).
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    m = glm::scale(m, localScale_);
    return m;
}

void Transform::refresh() const {
    const GameObject* p = *ownerParent_;
    if (p != cachedParent_) {
        // Moved by the scene without setParent: what hangs below was cached on the old chain.
        cachedParent_ = p;
        for (GameObject* c : owner_->children())
            c->transform_.markStale();
    }
    if (p) {
        const Transform& pt = p->transform_;
        const World& pw = pt.world();
        world_.position = glm::vec3(pt.worldMatrix() * glm::vec4(localPosition_, 1.0f));
        world_.rotation = glm::normalize(pw.rotation * localRotation_);
        // A plain product per axis, which ignores rotation between the levels. A child turned 90
        // degrees about z under a parent scaled (2, 1, 1) still reports (2, 1, 1), though
        // worldMatrix() stretches its local y.
        world_.scale = pw.scale * localScale_;
    } else {
        world_.position = localPosition_;
        world_.rotation = localRotation_;
        world_.scale = localScale_;
    }
    stale_ = false;
    // Both matrices derive from the pose just recomputed, so they are rebuilt when next asked for.
    matrixFresh_ = false;
    inverseFresh_ = false;
}

const glm::mat4& Transform::worldMatrix() const {
    (void)world();
    if (!matrixFresh_) {
        const GameObject* p = *ownerParent_;
        matrix_ = p ? p->transform_.worldMatrix() * localMatrix() : localMatrix();
        matrixFresh_ = true;
    }
    return matrix_;
}

const glm::mat4& Transform::inverseMatrix() const {
    // Fetched before the flag is tested, because a refresh on the way clears inverseFresh_. The
    // matrix must be invertible, so no scale on the chain may be zero.
    const glm::mat4& m = worldMatrix();
    if (!inverseFresh_) {
        inverse_ = glm::inverse(m);
        inverseFresh_ = true;
    }
    return inverse_;
}

// The early return needs the rule that nothing below a stale transform is fresh. refresh() keeps
// it by asking for the parent's world pose before it clears stale_.
void Transform::markStale() {
    if (stale_)
        return; // its subtree is stale already
    stale_ = true;
    for (GameObject* c : owner_->children())
        c->transform_.markStale();
}

void Transform::setPosition(const glm::vec3& world) {
    const GameObject* p = *ownerParent_;
    // Under an unrotated parent at (10, 0, 0) with scale 2, the world position (14, 0, 0) is
    // stored as (2, 0, 0).
    localPosition_ = p ? glm::vec3(p->transform_.inverseMatrix() * glm::vec4(world, 1.0f)) : world;
    markStale();
}

void Transform::setRotation(const glm::quat& world) {
    const GameObject* p = *ownerParent_;
    localRotation_ = glm::normalize(p ? glm::inverse(p->transform_.rotation()) * world : world);
    markStale();
}

void Transform::setPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    const GameObject* p = *ownerParent_;
    if (p) {
        const Transform& pt = p->transform_;
        localPosition_ = glm::vec3(pt.inverseMatrix() * glm::vec4(position, 1.0f));
        localRotation_ = glm::normalize(glm::inverse(pt.rotation()) * rotation);
    } else {
        localPosition_ = position;
        localRotation_ = glm::normalize(rotation);
    }
    markStale();
}

void Transform::lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    glm::vec3 dir = worldTarget - position();
    if (glm::length(dir) < 1e-6f)
        return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // An up vector that is zero or parallel to dir gives no right axis. World y replaces it, or z
    // when dir is nearly vertical, as when looking straight down.
    if (glm::length(glm::cross(up, dir)) < 1e-6f)
        up = std::fabs(dir.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, 1);
    // Left-handed basis: right = up x forward.
    glm::vec3 right = glm::normalize(glm::cross(up, dir));
    glm::vec3 trueUp = glm::cross(dir, right);
    glm::mat3 basis(right, trueUp, dir); // columns: where local x, y, z go
    setRotation(glm::quat_cast(basis));
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(worldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(inverseMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::transformDirection(const glm::vec3& local) const {
    return rotation() * local;
}

glm::vec3 Transform::inverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

glm::vec3 Transform::transformVector(const glm::vec3& local) const {
    // With w = 0 the translation drops out but scale stays. For an unrotated object at (5, 0, 0)
    // with scale 2, (1, 0, 0) becomes (2, 0, 0) here, (7, 0, 0) in transformPoint() and (1, 0, 0)
    // in transformDirection().
    return glm::vec3(worldMatrix() * glm::vec4(local, 0.0f));
}

glm::vec3 Transform::inverseTransformVector(const glm::vec3& world) const {
    return glm::vec3(inverseMatrix() * glm::vec4(world, 0.0f));
}

void Transform::translate(const glm::vec3& delta, Space space) {
    // Space::Self turns delta by the world rotation without scaling it, so its length stays in
    // world units.
    glm::vec3 worldDelta = space == Space::Self ? transformDirection(delta) : delta;
    setPosition(position() + worldDelta);
}

void Transform::rotate(const glm::vec3& eulerDegrees, Space space) {
    glm::quat q = fromEuler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(glm::normalize(q * rotation()));
}

void Transform::rotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    float len = glm::length(axis);
    if (len < 1e-6f)
        return;
    // angleAxis needs a unit axis. For 90 degrees about y around the origin, (1, 0, 0) moves to
    // (0, 0, -1).
    glm::quat q = glm::angleAxis(glm::radians(degrees), axis / len);
    setPosition(point + q * (position() - point));
    setRotation(glm::normalize(q * rotation()));
}

glm::quat Transform::fromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // Applied to a vector right to left: z first, then x, then y.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::toEuler(const glm::quat& q) {
    // M = Ry * Rx * Rz: m12 = -sin x, (m10, m11) = cos x (sin z, cos z),
    // (m02, m22) = cos x (sin y, cos y). glm indexes m[column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float m12 = m[2][1];
    // Rounding can push the value just past 1, where asin would return NaN.
    float sx = std::clamp(-m12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.99999f) {
        // x lies within +-90, so cos x is positive and cancels out of both atan2 calls without
        // changing a quadrant.
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock (x = +-90): only y + z or y - z is defined; put it all in y.
        z = 0.0f;
        // At x = 90 the angles (90, 50, 20) come back as (90, 30, 0), the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return glm::vec3(wrapDegrees(d.x), wrapDegrees(d.y), wrapDegrees(d.z));
}

} // namespace engine

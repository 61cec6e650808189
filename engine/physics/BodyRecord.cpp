/*
 * Turns colliders into parts placed in a body's frame and detects when the offered list of parts
 * differs from the one the body was built from. BodyPart::of computes a part, and
 * BodyRecord::offer compares it with the stored one at the same position. partsChanged settles the
 * answer once the offers are in, so the order of offers matters. The remaining methods lead from a
 * record back to its Rigidbody, or from a contact to its collider.
 */
#include "engine/physics/BodyRecord.h"

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// Product of the local scales from `object` up to the root (world scale along the object's own
// axes, exact without skew and free of the rounding that reading it off a rotated matrix adds).
glm::vec3 chainScale(const GameObject& object) {
    glm::vec3 s(1.0f);
    for (const GameObject* o = &object; o; o = o->parent())
        s *= o->transform().localScale();
    return s;
}

} // namespace

BodyPart BodyPart::of(Collider& c, const GameObject& bodyObject) {
    BodyPart p;
    p.collider = &c;
    p.version = c.version();
    if (&c.gameObject() == &bodyObject) {
        // On the body's own object (most colliders): no placement in between, one scale walk.
        const glm::vec3 s = chainScale(bodyObject);
        // Size loses its sign but the centre keeps it: scale -2 with centre 1 gives scale 2 and
        // pos -2.
        p.scale = glm::abs(s);
        p.pos = s * c.def().center;
        return p;
    }
    p.scale = glm::abs(chainScale(c.gameObject()));
    glm::mat4 rel(1.0f);
    glm::quat rot(1.0f, 0.0f, 0.0f, 0.0f);
    for (const GameObject* o = &c.gameObject(); o && o != &bodyObject; o = o->parent()) {
        // Parents multiply from the left. The walk stops below the body object, whose scale is
        // applied afterwards to the centre.
        rel = o->transform().localMatrix() * rel;
        rot = o->transform().localRotation() * rot;
    }
    glm::vec3 bodyScale = chainScale(bodyObject);
    glm::vec4 center = rel * glm::vec4(c.def().center, 1.0f);
    p.pos = bodyScale * glm::vec3(center);
    p.rot = rot;
    return p;
}

void BodyRecord::offer(const BodyPart& p) {
    if (!partsDiffer) {
        if (matched < parts.size() && parts[matched] == p) {
            ++matched;
            return;
        }
        partsDiffer = true;
        // Recovers the matched prefix: with A B C stored and A X offered, nextParts becomes A,
        // then X.
        nextParts.assign(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(matched));
    }
    nextParts.push_back(p);
}

// Catches a list that only got shorter, which offer cannot see: two matches against three stored
// parts is a change. Ask after the last offer.
bool BodyRecord::partsChanged() {
    if (!partsDiffer && matched != parts.size()) {
        partsDiffer = true;
        nextParts.assign(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(matched));
    }
    return partsDiffer;
}

Rigidbody* BodyRecord::liveRb() const {
    // The life token is tested before rb is dereferenced, as rb may dangle.
    return rb && bullet::alive(rbAlive) && !rb->isDestroyed() ? rb : nullptr;
}

Collider* BodyRecord::colliderAt(int index) const {
    if (parts.empty())
        return nullptr;
    // An index outside the parts, such as -1, falls back to the first part.
    if (index < 0 || index >= static_cast<int>(parts.size()))
        index = 0;
    return parts[static_cast<size_t>(index)].collider;
}

Collider* BodyRecord::colliderTouching(int index, const btVector3& worldPoint) const {
    if (!shape || (index >= 0 && index < static_cast<int>(parts.size())))
        return colliderAt(index);
    const btTransform& placement = object->getWorldTransform();
    int nearest = 0;
    btScalar best = BT_LARGE_FLOAT;
    for (int i = 0; i < shape->getNumChildShapes() && i < static_cast<int>(parts.size()); ++i) {
        btVector3 lo, hi;
        shape->getChildShape(i)->getAabb(placement * shape->getChildTransform(i), lo, hi);
        const btVector3 clamped(btClamped(worldPoint.x(), lo.x(), hi.x()), btClamped(worldPoint.y(), lo.y(), hi.y()),
                                btClamped(worldPoint.z(), lo.z(), hi.z()));
        // Zero inside the bounds; on a tie the lower index stays.
        const btScalar d = clamped.distance2(worldPoint);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    return parts[static_cast<size_t>(nearest)].collider;
}

} // namespace engine

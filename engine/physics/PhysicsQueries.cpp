/*
 * Answers ray and sphere queries against the Bullet world in terms of the engine's colliders. Each
 * query refreshes the world's bounding boxes, then passes Bullet a callback that maps a hit object
 * back to its BodyRecord through the user pointer, and from there to the collider at the hit
 * index. Layer mask and trigger choice are applied in the callbacks, per collider, because the
 * parts of one compound body may lie on different layers.
 */
#include "engine/physics/PhysicsQueries.h"

#include "engine/physics/BodyRecord.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>

namespace engine {

using bullet::toBt;
using bullet::toGlm;

namespace {

// Closest ray hit with the layer mask and trigger choice applied per collider.
struct RayCallback : btCollisionWorld::RayResultCallback {
    unsigned mask = PhysicsQueries::kAllLayers;
    bool includeTriggers = false;
    const BodyRecord* record = nullptr;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};

    // Returning the unchanged fraction for a refused hit leaves the ray at its length, so that
    // colliders behind a filtered one are still found.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const auto* rec = static_cast<const BodyRecord*>(r.m_collisionObject->getUserPointer());
        if (!rec)
            return m_closestHitFraction;
        // For a compound shape Bullet puts the child's index into m_triangleIndex; a body with a
        // single shape may come without shape info, which means part 0.
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        Collider* c = rec->colliderAt(index);
        if (!c || (!includeTriggers && rec->kind == BodyKind::Trigger) ||
            !(Layers::mask(c->gameObject().layer()) & mask))
            return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        // Shortens the ray to this hit, so later candidates have to be nearer: after a hit at 0.5,
        // one at 0.7 is refused.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        record = rec;
        collider = c;
        // A local normal needs the object's rotation only, not its position.
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// Collects the colliders that touch the probe, once each, however many contact points they give.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    unsigned mask = PhysicsQueries::kAllLayers;
    bool includeTriggers = true;
    std::vector<Collider*> found;
    std::vector<BodyRecord*> records; // parallel to found

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // A positive distance is a gap between the surfaces, which Bullet may report for near
        // objects; beyond this small tolerance it is no overlap.
        if (cp.getDistance() > 1e-4f)
            return 0;
        // Bullet may hand over the probe as either side, and both the object and the part index
        // must come from the side that is not the probe.
        bool first = w0->getCollisionObject() != probe;
        const btCollisionObject* obj = first ? w0->getCollisionObject() : w1->getCollisionObject();
        auto* rec = static_cast<BodyRecord*>(obj->getUserPointer());
        if (!rec || (!includeTriggers && rec->kind == BodyKind::Trigger))
            return 0;
        Collider* c = rec->colliderAt(first ? index0 : index1);
        if (!c || !(Layers::mask(c->gameObject().layer()) & mask))
            return 0;
        if (std::find(found.begin(), found.end(), c) == found.end()) {
            found.push_back(c);
            records.push_back(rec);
        }
        return 0;
    }
};

} // namespace

std::vector<Collider*> PhysicsQueries::overlapSphere(const glm::vec3& center, float radius, unsigned layerMask,
                                                     bool includeTriggers) const {
    // Bullet sorts out candidates by their bounding boxes, so an object moved since the last step
    // could be missed with stale ones.
    world_.updateAabbs();
    btSphereShape sphere(radius);
    // The probe lives on the stack and is not added to the world; contactTest() just compares it
    // with the objects there.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(toBt(center, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
    OverlapCallback cb;
    cb.probe = &probe;
    cb.mask = layerMask;
    cb.includeTriggers = includeTriggers;
    world_.contactTest(&probe, cb);
    return cb.found;
}

std::optional<RaycastHit> PhysicsQueries::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                  float maxDistance, unsigned layerMask,
                                                  bool includeTriggers) const {
    world_.updateAabbs();
    // Distances count in lengths of `direction`, so it should be a unit vector: with length 2 and
    // maxDistance 10 the ray reaches 20 units, and a hit 10 units away reports 5.
    const glm::vec3 to = origin + direction * maxDistance;
    RayCallback cb;
    cb.mask = layerMask;
    cb.includeTriggers = includeTriggers;
    world_.rayTest(toBt(origin), toBt(to), cb);
    if (!cb.collider)
        return std::nullopt;
    RaycastHit hit;
    hit.collider = cb.collider;
    hit.gameObject = &cb.collider->gameObject();
    // The fraction runs from 0 at the origin to 1 at the far end: 0.25 of a maxDistance of 20
    // gives 5.
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.point = origin + direction * hit.distance;
    hit.normal = glm::normalize(toGlm(cb.normal));
    return hit;
}

} // namespace engine

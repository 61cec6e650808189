/*
 * Finds the pairs of bodies that began touching in a step and hands them to the behaviours of both
 * sides. collect() compares Bullet's manifolds with the sorted pair keys of the step before and
 * copies new contacts out; dispatch() later delivers those copies, when hooks are free to destroy
 * objects. holdTouchingOf() has to run before the collect() it is meant for, because it picks from
 * the pairs of the last step and collect() uses up what it held.
 */
#include "engine/physics/ContactCollector.h"

#include "engine/physics/BodyRecord.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>

namespace engine {

using bullet::toGlm;

// The life tokens are tested before the pointers are followed, since collider or body may have
// been freed after the copy. A null `rb` is a side without a body and passes; a body that has gone
// makes the side dead even if its collider remains.
bool ContactCollector::Side::live() const {
    return collider && bullet::alive(colliderAlive) && !collider->isDestroyed() &&
           !collider->gameObject().isDestroyed() && (!rb || (bullet::alive(rbAlive) && !rb->isDestroyed()));
}

void ContactCollector::collect(btCollisionDispatcher& dispatcher) {
    nextTouching_.clear();
    reported_.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0)
            continue;
        auto* ra = static_cast<BodyRecord*>(m->getBody0()->getUserPointer());
        auto* rb = static_cast<BodyRecord*>(m->getBody1()->getUserPointer());
        if (!ra || !rb || ra == rb)
            continue;
        const bool trigger = ra->kind == BodyKind::Trigger || rb->kind == BodyKind::Trigger;
        if (trigger) {
            // Two triggers do not report each other, and a trigger meeting something without a
            // live Rigidbody is skipped as well.
            if (ra->kind == BodyKind::Trigger && rb->kind == BodyKind::Trigger)
                continue;
            if (!ra->liveRb() && !rb->liveRb())
                continue;
        }
        const uint64_t key = pairKey(*ra, *rb);
        // A pair stays touching while Bullet keeps any point for it, so resting contacts do not
        // flicker...
        if (std::binary_search(touching_.begin(), touching_.end(), key)) {
            // Several manifolds of one pair may add the key repeatedly; the duplicates go before
            // the swap below.
            nextTouching_.push_back(key);
            continue;
        }
        // ... and starts touching at a contact within a hair of the surfaces.
        int deepest = 0;
        // The smallest distance is the deepest, as penetration is negative: of 0.01 and -0.002 the
        // second is taken.
        for (int k = 1; k < points; ++k)
            if (m->getContactPoint(k).getDistance() < m->getContactPoint(deepest).getDistance())
                deepest = k;
        const btManifoldPoint& pt = m->getContactPoint(deepest);
        // A pair still apart is not noted as touching, so it gets tested afresh: at 0.02 in this
        // step and 0.004 in the next, it is reported in the next.
        if (pt.getDistance() > 0.005f)
            continue;
        nextTouching_.push_back(key);
        // A compound body meets another through several manifolds in one step: report one.
        if (std::find(reported_.begin(), reported_.end(), key) != reported_.end())
            continue;
        reported_.push_back(key);
        Contact c;
        c.trigger = trigger;
        auto side = [](const BodyRecord& r, int index, const btVector3& at) {
            Side s;
            s.collider = r.colliderTouching(index, at);
            s.colliderAlive = s.collider ? s.collider->lifeToken() : nullptr;
            s.rb = r.liveRb();
            s.rbAlive = s.rb ? s.rb->lifeToken() : nullptr;
            // The step has already changed the bodies' velocities, so the saved ones tell how fast
            // the sides met.
            s.velocity = toGlm(r.preStepVelocity);
            return s;
        };
        c.a = side(*ra, pt.m_index0, pt.getPositionWorldOnA());
        c.b = side(*rb, pt.m_index1, pt.getPositionWorldOnB());
        c.point = toGlm(pt.getPositionWorldOnB());
        c.normalOnB = toGlm(pt.m_normalWorldOnB);
        contacts_.push_back(std::move(c));
    }
    // Keeps resized pairs touching through the one step in which their points may be missing;
    // otherwise they would be reported as new contacts when the points return. Clearing the list
    // lets the manifolds decide again from the next step on.
    nextTouching_.insert(nextTouching_.end(), heldPairs_.begin(), heldPairs_.end());
    heldPairs_.clear();
    // std::unique needs equal keys side by side, and the binary search of the next collect() needs
    // them sorted.
    std::sort(nextTouching_.begin(), nextTouching_.end());
    nextTouching_.erase(std::unique(nextTouching_.begin(), nextTouching_.end()), nextTouching_.end());
    std::swap(touching_, nextTouching_);
}

void ContactCollector::holdTouchingOf(const std::vector<uint32_t>& ids) {
    for (uint64_t key : touching_) {
        // A key holds one record id in each half: 0x0000000700000003 stands for ids 3 and 7.
        const auto lo = static_cast<uint32_t>(key & 0xffffffffu), hi = static_cast<uint32_t>(key >> 32);
        if (std::binary_search(ids.begin(), ids.end(), lo) || std::binary_search(ids.begin(), ids.end(), hi))
            heldPairs_.push_back(key);
    }
}

void ContactCollector::dispatch(Scene& scene) {
    std::vector<Contact> list;
    // Swapped out first, so that the loop runs over a list which hooks cannot change through
    // contacts_.
    list.swap(contacts_);
    auto deliver = [&scene](const Side& to, const Side& from, bool trigger, const Contact& c, bool toIsA) {
        if (!to.live() || !from.live())
            return;
        // The hook goes to the collider's object and also to its body's object when that is
        // another one, such as a parent; a shared object gets it once.
        GameObject* receivers[2] = {&to.collider->gameObject(), to.rb ? &to.rb->gameObject() : nullptr};
        if (receivers[1] == receivers[0])
            receivers[1] = nullptr;
        for (GameObject* o : receivers) {
            // Tested again for each receiver, because the first one's hook may have destroyed
            // either side.
            if (!o || !to.live() || !from.live())
                continue;
            if (trigger) {
                Collider* other = from.collider;
                scene.forEachBehaviour(*o, "onTriggerEnter",
                                       [other](Behaviour& b) { b.onTriggerEnter(*other); });
            } else {
                Collision col;
                col.gameObject = &from.collider->gameObject();
                col.collider = from.collider;
                col.rigidbody = from.rb;
                col.point = c.point;
                // The stored normal points from b to a, so a receives it as it is and b receives
                // it turned round.
                col.normal = toIsA ? c.normalOnB : -c.normalOnB;
                // With a moving at 3 and b at -1 along an axis, a is told 4 and b is told -4.
                col.relativeVelocity = to.velocity - from.velocity;
                scene.forEachBehaviour(*o, "onCollisionEnter",
                                       [&col](Behaviour& b) { b.onCollisionEnter(col); });
            }
        }
    };
    for (const Contact& c : list) {
        deliver(c.a, c.b, c.trigger, c, true);
        deliver(c.b, c.a, c.trigger, c, false);
    }
}

} // namespace engine

#include "engine/physics/BodySync.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletShapes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactCollector.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/util/JsonReader.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <exception>
#include <stdexcept>
#include <unordered_set>

namespace engine {

using bullet::toBt;
using bullet::toGlm;

// Grows whenever a Rigidbody, Collider or FixedJoint may have joined the set that a world gathers
// (enabled on an active object) or may have gone from memory: worlds keep their lists of these
// behaviours while it stands still. Leaving the set by a destruction request raises no hook, so
// the worlds still check each listed behaviour at every step. Resetting the process state only
// raises it: every world then looks again.
uint64_t BodySync::generation_ = 0;

namespace {
const StaticState::Registrar kResetGeneration{[] { BodySync::behavioursChanged(); }};
} // namespace

BodySync::BodySync(Scene& scene, btDiscreteDynamicsWorld& world, btCollisionDispatcher& dispatcher,
                   ContactCollector& contacts)
    : scene_(scene), world_(world), dispatcher_(dispatcher), contacts_(contacts) {}

BodySync::~BodySync() {
    for (auto& j : joints_)
        if (j->constraint)
            world_.removeConstraint(j->constraint.get());
    joints_.clear();
    for (BodyRecord* r : std::vector<BodyRecord*>(order_))
        destroyRecord(*r);
    records_.clear();
}

void BodySync::behavioursChanged() {
    ++generation_;
}

void BodySync::sync() {
    importData();
    gather();
}

void BodySync::makeJoints() {
    for (auto& j : joints_) {
        if (j->constraint || !j->a || !j->b)
            continue;
        btRigidBody* a = j->a->body();
        btRigidBody* b = j->b->body();
        btTransform frameA = btTransform::getIdentity();
        btTransform frameB = b->getWorldTransform().inverse() * a->getWorldTransform();
        j->constraint = std::make_unique<btFixedConstraint>(*a, *b, frameA, frameB);
        world_.addConstraint(j->constraint.get(), true);
    }
}

void BodySync::savePreStepVelocities() {
    for (BodyRecord* r : order_)
        if (btRigidBody* b = r->body())
            r->preStepVelocity = b->getLinearVelocity();
}

void BodySync::applyGravity(const glm::vec3& g) {
    // Bullet gives the new gravity only to awake bodies; resting ones must get it too (a rack
    // asleep under the old gravity), and wake up to feel it.
    for (BodyRecord* r : order_) {
        btRigidBody* b = r->body();
        if (!b || b->isStaticOrKinematicObject())
            continue;
        if (!(b->getFlags() & BT_DISABLE_WORLD_GRAVITY))
            b->setGravity(toBt(g));
        b->activate(true);
    }
}

void BodySync::importData() {
    // The scene lists its objects in creation order, and every object it listed at the last look
    // was imported then: the new ones are those after the newest imported object.
    if (importedMade_ == scene_.objectsMade())
        return; // no object is newer than the last look
    importedMade_ = scene_.objectsMade();
    const std::vector<GameObject*> all = scene_.objects();
    if (imported_.size() > 64 && imported_.size() > 2 * all.size())
        std::erase_if(imported_, [](const auto& kv) { return !bullet::alive(kv.second); });
    size_t first = all.size();
    for (; first > 0; --first) {
        auto it = imported_.find(all[first - 1]);
        if (it != imported_.end() && bullet::alive(it->second))
            break;
    }
    for (size_t i = first; i < all.size(); ++i) {
        GameObject* o = all[i];
        imported_[o] = o->lifeToken();
        const auto& data = o->data();
        if (!data.is_object())
            continue;
        // Problems are logged with the object's path and the member ("/colliders/1/size").
        // (The reader's source is empty: the object's path is put in front only when there is a
        // problem to log.)
        std::vector<std::string> problems;
        JsonReader in("", problems);
        // A malformed body or collider is left out rather than made with defaults: a default box
        // where the data meant something else would push the scene around.
        if (auto rb = data.find("rigidbody"); rb != data.end() && rb->is_object()) {
            auto made = std::make_unique<Rigidbody>();
            const size_t before = in.errorCount();
            made->load(*rb, in, "/rigidbody");
            if (in.errorCount() == before)
                o->attachBehaviour(std::move(made));
        }
        if (auto cs = data.find("colliders");
            cs != data.end() && in.array(*cs, "/colliders", "a list of colliders")) {
            for (size_t c = 0; c < cs->size(); ++c) {
                auto made = std::make_unique<Collider>();
                const size_t before = in.errorCount();
                made->load((*cs)[c], in, JsonReader::child("/colliders", c));
                if (in.errorCount() == before)
                    o->attachBehaviour(std::move(made));
            }
        }
        for (const std::string& problem : problems)
            log("Physics of \"" + o->path() + "\"" + problem);
    }
}

void BodySync::refreshLists() {
    if (!listsMade_ || listsGeneration_ != generation_) {
        bodies_.clear();
        colliders_.clear();
        bodyOf_.clear();
        for (Rigidbody* rb : scene_.findBehaviours<Rigidbody>()) {
            if (rb->enabled())
                bodyOf_.try_emplace(&rb->gameObject(), bodies_.size());
            bodies_.push_back({rb, nullptr});
        }
        for (Collider* c : scene_.findBehaviours<Collider>()) {
            auto it = bodyOf_.find(&c->gameObject());
            colliders_.push_back({c, it == bodyOf_.end() ? -1 : static_cast<int>(it->second)});
        }
        fixedJoints_ = scene_.findBehaviours<FixedJoint>();
        listsGeneration_ = generation_;
        listsMade_ = true;
    }
    if (entriesEpoch_ != recordsEpoch_) {
        for (BodyEntry& e : bodies_)
            e.record = nullptr;
        entriesEpoch_ = recordsEpoch_;
    }
}

std::pair<Rigidbody*, BodyRecord*> BodySync::bodyAbove(const ColliderEntry& e) const {
    // No Rigidbody has been enabled since the lists were made (that would have raised the
    // generation), so an object without an entry still has none; one whose listed body has been
    // destroyed since may have a second one: that case asks the collider.
    const Collider& c = *e.collider;
    auto answer = [&](size_t index) -> std::pair<Rigidbody*, BodyRecord*> {
        const BodyEntry& b = bodies_[index];
        if (b.rb->isActiveAndEnabled())
            return {b.rb, b.record};
        return {c.attachedRigidbody(), nullptr};
    };
    if (e.ownBody >= 0)
        return answer(static_cast<size_t>(e.ownBody));
    for (const GameObject* o = c.gameObject().parent(); o; o = o->parent())
        if (auto it = bodyOf_.find(o); it != bodyOf_.end())
            return answer(it->second);
    return {nullptr, nullptr};
}

BodyRecord& BodySync::want(const void* key, BodyKind kind, GameObject& owner, const Behaviour* keyBehaviour) {
    auto& slot = records_[key];
    if (slot && slot->kind != kind) {
        destroyRecord(*slot);
        slot.reset();
    }
    if (!slot) {
        slot = std::make_unique<BodyRecord>();
        slot->kind = kind;
        slot->id = nextId_++;
        slot->key = key;
        slot->keyAlive = keyBehaviour ? keyBehaviour->lifeToken() : owner.lifeToken();
        slot->owner = &owner;
        slot->ownerAlive = owner.lifeToken();
        order_.push_back(slot.get());
    }
    slot->touch();
    return *slot;
}

void BodySync::gather() {
    // Records keyed by something that has gone are dropped first: its address may be reused.
    // Nothing a record is keyed by or placed from can go without a physics behaviour ending or
    // going from memory, which raises the generation.
    if (!listsMade_ || listsGeneration_ != generation_)
        dropRecords(
            [](const BodyRecord& r) { return !bullet::alive(r.keyAlive) || !bullet::alive(r.ownerAlive); });
    for (BodyRecord* r : order_)
        r->seen = false;
    refreshLists();
    for (BodyEntry& e : bodies_) {
        Rigidbody* rb = e.rb;
        if (!rb->isActiveAndEnabled())
            continue;
        if (e.record) {
            e.record->touch();
            continue;
        }
        BodyRecord& r = want(rb, BodyKind::Dynamic, rb->gameObject(), rb);
        if (r.rb != rb) {
            r.rb = rb;
            r.rbAlive = rb->lifeToken();
        }
        e.record = &r;
    }
    for (const ColliderEntry& e : colliders_) {
        Collider* c = e.collider;
        if (!c->isActiveAndEnabled())
            continue;
        auto [above, bodyRecord] = bodyAbove(e);
        if (c->isTrigger()) {
            BodyRecord& r = want(c, BodyKind::Trigger, c->gameObject(), c);
            if (r.rb != above || (above && !bullet::alive(r.rbAlive))) {
                r.rb = above;
                r.rbAlive = above ? above->lifeToken() : nullptr;
            }
            r.offer(BodyPart::of(*c, c->gameObject()));
            continue;
        }
        if (above && !bodyRecord)
            if (auto it = records_.find(above); it != records_.end())
                bodyRecord = it->second.get();
        if (bodyRecord && bodyRecord->seen) {
            bodyRecord->offer(BodyPart::of(*c, *bodyRecord->owner));
        } else {
            GameObject& o = c->gameObject();
            BodyRecord& r = want(&o, BodyKind::Static, o, nullptr);
            r.offer(BodyPart::of(*c, o));
        }
    }
    // Joints go before the bodies they hold.
    syncJoints();
    dropRecords([](const BodyRecord& r) { return !r.seen; });
    for (BodyRecord* r : order_) {
        unsigned v = r->kind == BodyKind::Dynamic ? r->rb->version() : 0;
        if (!r->object || v != r->rbVersion || (r->partsChanged() && !rescale(*r)))
            build(*r);
        place(*r);
    }
    if (resized_)
        forgetResizedContacts();
}

void BodySync::forgetResizedContacts() {
    // The bodies of the records resized: a manifold is matched by its bodies' addresses, never
    // read through them (a manifold may still name a body destroyed in this gather).
    std::unordered_set<const btCollisionObject*> resizedBodies;
    for (const BodyRecord* r : order_)
        if (r->resized && r->object)
            resizedBodies.insert(r->object.get());
    const int n = dispatcher_.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        if (resizedBodies.count(m->getBody0()) != 0 || resizedBodies.count(m->getBody1()) != 0)
            m->clearManifold();
    }
    // A pair touching before the resize goes on touching through it: its contact does not start
    // again when a later step finds it at the new size (a shrinking body drops a little each
    // step, and may be apart from what it rests on for a step or two).
    std::vector<uint32_t> ids;
    for (BodyRecord* r : order_)
        if (r->resized) {
            ids.push_back(r->id);
            r->resized = false;
        }
    std::sort(ids.begin(), ids.end());
    contacts_.holdTouchingOf(ids);
    resized_ = false;
}

template <typename Pred>
void BodySync::dropRecords(Pred pred) {
    std::vector<const void*> gone;
    for (BodyRecord* r : order_)
        if (pred(*r))
            gone.push_back(r->key);
    for (const void* key : gone) {
        auto it = records_.find(key);
        destroyRecord(*it->second);
        records_.erase(it);
    }
}

void BodySync::removeFromWorld(BodyRecord& r) {
    if (!r.object)
        return;
    if (btRigidBody* b = r.body())
        world_.removeRigidBody(b);
    else
        world_.removeCollisionObject(r.object.get());
}

void BodySync::dropConstraint(JointRecord& j) {
    if (!j.constraint)
        return;
    world_.removeConstraint(j.constraint.get());
    j.constraint.reset();
    // A body held at rest sleeps; freed, it must fall.
    for (BodyRecord* r : {j.a, j.b})
        if (r && r->body())
            r->body()->activate(true);
}

void BodySync::destroyRecord(BodyRecord& r) {
    ++recordsEpoch_;
    for (auto& j : joints_)
        if (j->a == &r || j->b == &r) {
            dropConstraint(*j);
            j->a = j->b = nullptr;
        }
    removeFromWorld(r);
    if (r.kind == BodyKind::Dynamic && r.rb && bullet::alive(r.rbAlive))
        r.rb->attachBody(nullptr);
    r.object.reset();
    std::erase(order_, &r);
}

bool BodySync::rescale(BodyRecord& r) {
    const std::vector<BodyPart>& next = r.nextParts;
    if (next.empty() || next.size() != r.parts.size())
        return false;
    for (size_t i = 0; i < next.size(); ++i) {
        const BodyPart& was = r.parts[i];
        if (next[i].collider != was.collider || next[i].version != was.version || next[i].rot != was.rot)
            return false;
    }
    // A single part at the centre is the body's shape itself, the others are children of a
    // compound in the order of the parts; the new parts must keep that form.
    const bool single = next.size() == 1 && next[0].pos == glm::vec3(0.0f) &&
                        next[0].rot == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (single != (r.shape == nullptr))
        return false;
    std::vector<std::unique_ptr<btCollisionShape>> children;
    children.reserve(next.size());
    float inner = 1e30f;
    for (const BodyPart& p : next) {
        float in = 0.0f;
        children.push_back(makeBulletShape(p.collider->def(), p.scale, in));
        inner = std::min(inner, in);
    }
    btCollisionShape* used = nullptr;
    if (single) {
        used = children[0].get();
        r.object->setCollisionShape(used);
    } else {
        // Same child types in the same slots: Bullet's pair algorithms stay valid for them.
        btCompoundShape& compound = *r.shape;
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            compound.getChildList()[i].m_childShape = children[static_cast<size_t>(i)].get();
            compound.updateChildTransform(
                i, toBt(next[static_cast<size_t>(i)].pos, next[static_cast<size_t>(i)].rot), false);
        }
        compound.recalculateLocalAabb();
        used = &compound;
    }
    if (r.kind == BodyKind::Dynamic && !r.kinematic) {
        btRigidBody* b = r.body();
        btVector3 inertia(0, 0, 0);
        used->calculateLocalInertia(r.rb->mass(), inertia);
        b->setMassProps(r.rb->mass(), inertia);
        b->updateInertiaTensor();
        if (inner > 0.0f) {
            b->setCcdMotionThreshold(inner);
            b->setCcdSweptSphereRadius(0.9f * inner);
        }
        // Asleep, a shrinking body would hang where its larger shape rested.
        b->activate(true);
    }
    world_.updateSingleAabb(r.object.get());
    resized_ = true;
    r.resized = true;
    r.parts = next;
    r.collisionShape = used;
    r.childShapes = std::move(children);
    ++rescales_;
    return true;
}

void BodySync::build(BodyRecord& r) {
    const bool fresh = !r.object;
    if (!fresh)
        ++rebuilds_;
    removeFromWorld(r);
    if (r.partsChanged())
        r.parts = r.nextParts;
    auto shape = std::make_unique<btCompoundShape>(true, static_cast<int>(r.parts.size()));
    std::vector<std::unique_ptr<btCollisionShape>> children;
    float inner = 1e30f;
    for (const BodyPart& p : r.parts) {
        float in = 0.0f;
        children.push_back(makeBulletShape(p.collider->def(), p.scale, in));
        inner = std::min(inner, in);
        shape->addChildShape(toBt(p.pos, p.rot), children.back().get());
    }
    if (r.parts.empty())
        inner = 0.0f;
    // One part at the body's centre is used without a compound: cheaper, and Bullet sweeps only
    // convex shapes for continuous collision (fast shells).
    btCollisionShape* used = shape.get();
    const bool single = r.parts.size() == 1 && r.parts[0].pos == glm::vec3(0.0f) &&
                        r.parts[0].rot == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (single) {
        used = children[0].get();
        shape.reset();
    }

    btTransform placement = toBt(r.owner->transform().position(), r.owner->transform().rotation());
    if (r.kind == BodyKind::Trigger) {
        if (fresh)
            r.object = std::make_unique<btCollisionObject>();
        r.object->setCollisionShape(used);
        r.object->setCollisionFlags(r.object->getCollisionFlags() |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
        r.object->setActivationState(DISABLE_DEACTIVATION);
        r.object->setWorldTransform(placement);
        r.object->setUserPointer(&r);
        world_.addCollisionObject(r.object.get(), btBroadphaseProxy::SensorTrigger,
                                  btBroadphaseProxy::AllFilter);
    } else {
        const RigidbodyDef def = r.kind == BodyKind::Dynamic
                                     ? RigidbodyDef{r.rb->mass(), r.rb->useGravity(), r.rb->isKinematic()}
                                     : RigidbodyDef{0.0f, false, false};
        const bool dynamic = r.kind == BodyKind::Dynamic && !def.isKinematic;
        r.kinematic = r.kind == BodyKind::Dynamic && def.isKinematic;
        float mass = dynamic ? def.mass : 0.0f;
        btVector3 inertia(0, 0, 0);
        if (dynamic) {
            if (r.parts.empty())
                inertia = btVector3(1, 1, 1) * (0.1f * mass);
            else
                used->calculateLocalInertia(mass, inertia);
        }
        if (fresh) {
            r.motion = std::make_unique<btDefaultMotionState>(placement);
            btRigidBody::btRigidBodyConstructionInfo info(mass, r.motion.get(), used, inertia);
            info.m_friction = 0.6f;
            r.object = std::make_unique<btRigidBody>(info);
        } else {
            btRigidBody* b = r.body();
            b->setCollisionShape(used);
            b->setMassProps(mass, inertia);
            b->updateInertiaTensor();
        }
        btRigidBody* b = r.body();
        b->setUserPointer(&r);
        int flags = b->getCollisionFlags() &
                    ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (r.kind == BodyKind::Dynamic && def.isKinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            b->setActivationState(DISABLE_DEACTIVATION);
        } else if (!dynamic) {
            flags |= btCollisionObject::CF_STATIC_OBJECT;
        } else {
            // Awake and with its rest time cleared, or a body that slept before (held without
            // gravity, say) would go back to sleep at once.
            b->forceActivationState(ACTIVE_TAG);
            b->setDeactivationTime(0);
        }
        b->setCollisionFlags(flags);
        b->setFlags(def.useGravity ? b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                   : b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        if (dynamic && inner > 0.0f) {
            // Fast shells against small goals: sweep when a step moves more than the body's size.
            b->setCcdMotionThreshold(inner);
            b->setCcdSweptSphereRadius(0.9f * inner);
        } else {
            b->setCcdMotionThreshold(0.0f);
        }
        if (fresh) {
            b->setWorldTransform(placement);
            b->setInterpolationWorldTransform(placement);
        }
        world_.addRigidBody(b);
        if (!def.useGravity)
            b->setGravity(btVector3(0, 0, 0));
        if (r.kind == BodyKind::Dynamic) {
            r.rbVersion = r.rb->version();
            if (fresh)
                r.rb->attachBody(b);
        }
    }
    r.shape = std::move(shape);
    r.collisionShape = used;
    r.childShapes = std::move(children);
    if (fresh) {
        r.lastPos = r.owner->transform().position();
        r.lastRot = r.owner->transform().rotation();
    }
}

void BodySync::syncJoints() {
    for (auto& j : joints_)
        j->seen = false;
    for (FixedJoint* fj : fixedJoints_) {
        if (!fj->isActiveAndEnabled())
            continue;
        Rigidbody* other = fj->connectedBody();
        Rigidbody* mine = nullptr;
        for (Rigidbody* rb : fj->gameObject().getBehaviours<Rigidbody>())
            if (rb->enabled())
                mine = rb;
        if (!other || !mine || other == mine)
            continue;
        auto ra = records_.find(mine), rb = records_.find(other);
        if (ra == records_.end() || rb == records_.end() || !ra->second->seen || !rb->second->seen)
            continue;
        auto it = std::find_if(joints_.begin(), joints_.end(),
                               [&](const auto& j) { return j->joint == fj && bullet::alive(j->jointAlive); });
        JointRecord* jr = it == joints_.end() ? nullptr : it->get();
        if (jr && (jr->a != ra->second.get() || jr->b != rb->second.get()))
            dropConstraint(*jr);
        if (!jr) {
            joints_.push_back(std::make_unique<JointRecord>());
            jr = joints_.back().get();
            jr->joint = fj;
            jr->jointAlive = fj->lifeToken();
        }
        jr->seen = true;
        jr->a = ra->second.get();
        jr->b = rb->second.get();
    }
    std::erase_if(joints_, [&](const std::unique_ptr<JointRecord>& j) {
        if (j->seen)
            return false;
        dropConstraint(*j);
        return true;
    });
}

void BodySync::place(BodyRecord& r) {
    Transform& t = r.owner->transform();
    if (r.kind == BodyKind::Trigger) {
        r.object->setWorldTransform(toBt(t.position(), t.rotation()));
        return;
    }
    btRigidBody* b = r.body();
    if (r.kind == BodyKind::Dynamic && r.kinematic) {
        // Bullet reads kinematic bodies from their motion state and derives their velocity.
        r.motion->setWorldTransform(toBt(t.position(), t.rotation()));
        return;
    }
    glm::vec3 p = t.position();
    glm::quat q = t.rotation();
    if (p == r.lastPos && q == r.lastRot)
        return;
    // Moved by code (or with its parent) since the last step: the body goes along.
    btTransform tr = toBt(p, q);
    b->setWorldTransform(tr);
    b->setInterpolationWorldTransform(tr);
    r.motion->setWorldTransform(tr);
    if (r.kind == BodyKind::Dynamic)
        b->activate(true);
    else
        world_.updateSingleAabb(b); // Bullet refreshes the bounds of awake objects only
    r.lastPos = p;
    r.lastRot = q;
}

void BodySync::writeBack() {
    for (BodyRecord* r : order_) {
        if (r->kind != BodyKind::Dynamic || r->kinematic)
            continue;
        btRigidBody* b = r->body();
        if (!b->isActive())
            continue;
        const btTransform& tr = b->getWorldTransform();
        Transform& t = r->owner->transform();
        t.setPositionAndRotation(toGlm(tr.getOrigin()), toGlm(tr.getRotation()));
        r->lastPos = t.position();
        r->lastRot = t.rotation();
    }
}

} // namespace engine

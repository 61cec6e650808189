#include "engine/physics/PhysicsWorld.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/BehaviourRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {

btVector3 toBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion toBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat toGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
btTransform toBt(const glm::vec3& p, const glm::quat& q) {
    return btTransform(toBt(q), toBt(p));
}

bool alive(const std::shared_ptr<const bool>& token) {
    return token && *token;
}

// Grows whenever a Rigidbody, Collider or FixedJoint may have joined the set that a world gathers
// (enabled on an active object) or may have gone from memory: worlds keep their lists of these
// behaviours while it stands still. Leaving the set by a destruction request raises no hook, so
// the worlds still check each listed behaviour at every step. Resetting the process state only
// raises it: every world then looks again.
uint64_t physicsGeneration = 0;
const StaticState::Registrar kResetGeneration{[] { ++physicsGeneration; }};

// One collider's part of a body, in the body's frame; compared step to step to know when the
// compound shape must be rebuilt.
struct Part {
    Collider* collider = nullptr;
    unsigned version = 0;
    glm::vec3 pos{0.0f};
    glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    bool operator==(const Part&) const = default;
};

enum class Kind { Dynamic, Static, Trigger };

// A Bullet object of the world and what it was made from.
struct Record {
    // What every step reads comes first.
    Kind kind = Kind::Static;
    bool seen = false;
    bool kinematic = false; // Dynamic: the body's kinematic flag when it was last built
    bool resized = false;   // its shapes were resized in place in this gather
    uint32_t id = 0;        // creation order: keeps pair keys and iteration stable between runs
    unsigned rbVersion = 0;
    GameObject* owner = nullptr;               // the object whose placement the Bullet object has
    Rigidbody* rb = nullptr;                   // Dynamic: its body; Trigger: the body above it, or null
    std::unique_ptr<btCollisionObject> object; // a btRigidBody unless Kind::Trigger
    std::unique_ptr<btDefaultMotionState> motion;
    glm::vec3 lastPos{0.0f};
    glm::quat lastRot{1.0f, 0.0f, 0.0f, 0.0f};
    btVector3 preStepVelocity{0, 0, 0};
    // The parts the Bullet object was built from. A gather offers the parts it finds in order;
    // while they equal these, nothing is written (`matched` counts them), and from the first
    // difference on they are collected in nextParts.
    std::vector<Part> parts, nextParts;
    size_t matched = 0;
    bool partsDiffer = false;
    const void* key = nullptr; // where `records` keeps it
    std::shared_ptr<const bool> ownerAlive;
    std::shared_ptr<const bool> rbAlive;
    std::shared_ptr<const bool> keyAlive;   // the thing the record is keyed by
    std::unique_ptr<btCompoundShape> shape; // null when the single part is used as it is
    btCollisionShape* collisionShape = nullptr;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;

    void offer(const Part& p) {
        if (!partsDiffer) {
            if (matched < parts.size() && parts[matched] == p) {
                ++matched;
                return;
            }
            partsDiffer = true;
            nextParts.assign(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(matched));
        }
        nextParts.push_back(p);
    }
    // Whether the parts offered in this gather differ from `parts`; if so, nextParts holds them.
    [[nodiscard]] bool partsChanged() {
        if (!partsDiffer && matched != parts.size()) {
            partsDiffer = true;
            nextParts.assign(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(matched));
        }
        return partsDiffer;
    }

    [[nodiscard]] btRigidBody* body() const {
        return kind == Kind::Trigger ? nullptr : static_cast<btRigidBody*>(object.get());
    }
    [[nodiscard]] Rigidbody* liveRb() const {
        return rb && alive(rbAlive) && !rb->isDestroyed() ? rb : nullptr;
    }
    [[nodiscard]] Collider* colliderAt(int index) const {
        if (parts.empty())
            return nullptr;
        if (index < 0 || index >= static_cast<int>(parts.size()))
            index = 0;
        return parts[static_cast<size_t>(index)].collider;
    }
    // The collider of a contact at `worldPoint`. Bullet names the child of a compound that
    // touched in some pairs only (not, for one, when a convex body is the pair's first side);
    // without it the child is the one whose bounds lie nearest the point.
    [[nodiscard]] Collider* colliderTouching(int index, const btVector3& worldPoint) const {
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
            const btScalar d = clamped.distance2(worldPoint);
            if (d < best) {
                best = d;
                nearest = i;
            }
        }
        return parts[static_cast<size_t>(nearest)].collider;
    }
};

struct JointRecord {
    FixedJoint* joint = nullptr;
    std::shared_ptr<const bool> jointAlive;
    Record* a = nullptr;
    Record* b = nullptr;
    std::unique_ptr<btFixedConstraint> constraint;
    bool seen = false;
};

// One side of a contact, copied out of the records so that dispatch does not depend on them.
struct Side {
    Collider* collider = nullptr;
    std::shared_ptr<const bool> colliderAlive;
    Rigidbody* rb = nullptr;
    std::shared_ptr<const bool> rbAlive;
    glm::vec3 velocity{0.0f};

    [[nodiscard]] bool live() const {
        return collider && alive(colliderAlive) && !collider->isDestroyed() &&
               !collider->gameObject().isDestroyed() && (!rb || (alive(rbAlive) && !rb->isDestroyed()));
    }
};

struct Contact {
    bool trigger = false;
    Side a, b;
    glm::vec3 point{0.0f};
    glm::vec3 normalOnB{0.0f}; // from b towards a
};

uint64_t pairKey(const Record& x, const Record& y) {
    uint64_t lo = std::min(x.id, y.id), hi = std::max(x.id, y.id);
    return (hi << 32) | lo;
}

// Product of the local scales from `object` up to the root (world scale along the object's own
// axes, exact without skew and free of the rounding that reading it off a rotated matrix adds).
glm::vec3 chainScale(const GameObject& object) {
    glm::vec3 s(1.0f);
    for (const GameObject* o = &object; o; o = o->parent())
        s *= o->transform().localScale();
    return s;
}

// The collider's placement in its body's frame (the body object's world position and rotation,
// without scale), from local placements only, so that it stays bit-identical while the body
// moves.
Part makePart(Collider& c, const GameObject& bodyObject) {
    Part p;
    p.collider = &c;
    p.version = c.version();
    p.scale = glm::abs(chainScale(c.gameObject()));
    glm::mat4 rel(1.0f);
    glm::quat rot(1.0f, 0.0f, 0.0f, 0.0f);
    for (const GameObject* o = &c.gameObject(); o && o != &bodyObject; o = o->parent()) {
        rel = o->transform().localMatrix() * rel;
        rot = o->transform().localRotation() * rot;
    }
    glm::vec3 bodyScale = chainScale(bodyObject);
    glm::vec4 center = rel * glm::vec4(c.def().center, 1.0f);
    p.pos = bodyScale * glm::vec3(center);
    p.rot = rot;
    return p;
}

// Box and cylinder margins lie inside the shape; cone and hull margins add to the outside, so
// those get a thinner one to keep their size.
float smallMargin(float smallestHalfExtent) {
    return std::min(0.04f, 0.1f * smallestHalfExtent);
}
float outerMargin(float smallestHalfExtent) {
    return std::min(0.04f, 0.01f * smallestHalfExtent);
}

// A Bullet shape for the collider at that world scale; also its smallest half extent (for CCD).
std::unique_ptr<btCollisionShape> makeShape(const ColliderDef& d, const glm::vec3& s, float& inner) {
    float rxz = d.radius * std::max(s.x, s.z);
    switch (d.shape) {
    case ColliderShape::Box: {
        glm::vec3 half = 0.5f * d.size * s;
        inner = std::min({half.x, half.y, half.z});
        auto shape = std::make_unique<btBoxShape>(toBt(half));
        shape->setMargin(smallMargin(inner));
        return shape;
    }
    case ColliderShape::Sphere: {
        float r = d.radius * std::max({s.x, s.y, s.z});
        inner = r;
        return std::make_unique<btSphereShape>(r);
    }
    case ColliderShape::Capsule: {
        float h = std::max(0.0f, d.height * s.y - 2.0f * rxz);
        inner = rxz;
        return std::make_unique<btCapsuleShape>(rxz, h);
    }
    case ColliderShape::Cylinder: {
        glm::vec3 half(d.radius * s.x, 0.5f * d.height * s.y, d.radius * s.z);
        inner = std::min({half.x, half.y, half.z});
        auto shape = std::make_unique<btCylinderShape>(toBt(half));
        shape->setMargin(smallMargin(inner));
        return shape;
    }
    case ColliderShape::Cone: {
        float h = d.height * s.y;
        inner = 0.5f * std::min(rxz, h);
        auto shape = std::make_unique<btConeShape>(rxz, h);
        shape->setMargin(outerMargin(inner));
        return shape;
    }
    case ColliderShape::Convex: {
        auto shape = std::make_unique<btConvexHullShape>();
        glm::vec3 lo(1e30f), hi(-1e30f);
        for (const auto& p : d.points) {
            glm::vec3 q = p * s;
            shape->addPoint(toBt(q), false);
            lo = glm::min(lo, q);
            hi = glm::max(hi, q);
        }
        shape->recalcLocalAabb();
        glm::vec3 half = d.points.empty() ? glm::vec3(0.01f) : 0.5f * (hi - lo);
        inner = std::max(1e-3f, std::min({half.x, half.y, half.z}));
        shape->setMargin(outerMargin(inner));
        return shape;
    }
    }
    inner = 0.01f;
    return std::make_unique<btSphereShape>(0.01f);
}

// Closest ray hit with the layer mask and trigger choice applied per collider.
struct RayCallback : btCollisionWorld::RayResultCallback {
    unsigned mask = PhysicsWorld::kAllLayers;
    bool includeTriggers = false;
    const Record* record = nullptr;
    Collider* collider = nullptr;
    btVector3 normal{0, 0, 0};

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const auto* rec = static_cast<const Record*>(r.m_collisionObject->getUserPointer());
        if (!rec)
            return m_closestHitFraction;
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : 0;
        Collider* c = rec->colliderAt(index);
        if (!c || (!includeTriggers && rec->kind == Kind::Trigger) ||
            !(Layers::mask(c->gameObject().layer()) & mask))
            return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        record = rec;
        collider = c;
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    unsigned mask = PhysicsWorld::kAllLayers;
    bool includeTriggers = true;
    std::vector<Collider*> found;
    std::vector<Record*> records; // parallel to found

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > 1e-4f)
            return 0;
        bool first = w0->getCollisionObject() != probe;
        const btCollisionObject* obj = first ? w0->getCollisionObject() : w1->getCollisionObject();
        auto* rec = static_cast<Record*>(obj->getUserPointer());
        if (!rec || (!includeTriggers && rec->kind == Kind::Trigger))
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

struct PhysicsWorld::Impl {
    explicit Impl(Scene& s)
        : scene(s), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
        world.setGravity(btVector3(0, -9.81f, 0));
    }

    Scene& scene;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;

    uint32_t nextId = 1;
    std::unordered_map<const void*, std::unique_ptr<Record>>
        records;                // by Rigidbody*, Collider* (trigger) or GameObject* (static)
    std::vector<Record*> order; // creation order
    std::vector<std::unique_ptr<JointRecord>> joints;
    std::unordered_map<GameObject*, std::shared_ptr<const bool>> imported;
    // The scene's physics behaviours in the order they were added, as of physicsGeneration
    // `listsGeneration`; entries are checked again before each use.
    struct BodyEntry {
        Rigidbody* rb = nullptr;
        Record* record = nullptr; // its record, while recordsEpoch is entriesEpoch
    };
    struct ColliderEntry {
        Collider* collider = nullptr;
        int ownBody = -1; // the entry of the first enabled Rigidbody of its own object, or -1
    };
    std::vector<BodyEntry> bodies;
    std::vector<ColliderEntry> colliders;
    std::vector<FixedJoint*> fixedJoints;
    // The entry of the first enabled Rigidbody of each object, from the same look.
    std::unordered_map<const GameObject*, size_t> bodyOf;
    uint64_t listsGeneration = 0;
    bool listsMade = false;
    // Grows whenever a record is destroyed: the records kept in `bodies` may then be gone.
    uint64_t recordsEpoch = 0, entriesEpoch = 0;
    // Pairs touching after the last step, sorted (a sorted vector: no allocation per pair).
    std::vector<uint64_t> touching, nextTouching;
    std::vector<uint64_t> reported; // pairs that began in this step (few)
    // Touching pairs of a body resized before this step: still touching after it even when the
    // step finds no point for them.
    std::vector<uint64_t> heldPairs;
    std::vector<Contact> contacts;
    long long steps = 0;
    long long rebuilds = 0; // existing Bullet objects removed from the world and added back
    long long rescales = 0; // shapes resized in place
    bool resized = false;   // some record was resized in this gather

    void importData();
    void refreshLists();
    // Collider::attachedRigidbody(), answered from the lists, with the body's record when the
    // lists hold it (after the bodies of this gather are in).
    [[nodiscard]] std::pair<Rigidbody*, Record*> bodyAbove(const ColliderEntry& e) const;
    // The record for that key, made when new; keyed by a behaviour (its life decides the record's)
    // or, when keyBehaviour is null, by the owner object.
    Record& want(const void* key, Kind kind, GameObject& owner, const Behaviour* keyBehaviour);
    // Marks the record wanted in this gather, its parts to be gathered afresh.
    static void touch(Record& r) {
        if (!r.seen) {
            r.seen = true;
            r.matched = 0;
            r.partsDiffer = false;
        }
    }
    void gather();
    void build(Record& r);
    // Drops the contact points of the records resized in this gather: Bullet keeps a manifold's
    // points in each body's frame, so points of the old size would go on holding a shrunk body
    // where its larger shape touched. The pairs and their algorithms stay; the next step finds
    // the contacts of the new size.
    void forgetResizedContacts();
    // When the new parts differ from the built ones only in size and offset (a shrinking or
    // growing object), gives the Bullet object shapes of the new size where it stands: it stays
    // in the world with its contacts, mass and velocity, and keeps colliding. Returns false,
    // changing nothing, when the parts differ otherwise (a collider added, removed, changed or
    // turned), which needs build().
    bool rescale(Record& r);
    void removeFromWorld(Record& r);
    void destroyRecord(Record& r);
    void syncJoints();
    template <typename Pred>
    void dropRecords(Pred pred);
    void dropConstraint(JointRecord& j);
    void place(Record& r);
    void writeBack();
    void collectContacts();
    void syncAll() {
        importData();
        gather();
    }
};

void PhysicsWorld::Impl::importData() {
    // The scene lists its objects in creation order, and every object it listed at the last look
    // was imported then: the new ones are those after the newest imported object.
    const std::vector<GameObject*> all = scene.objects();
    if (imported.size() > 64 && imported.size() > 2 * all.size())
        std::erase_if(imported, [](const auto& kv) { return !alive(kv.second); });
    size_t first = all.size();
    for (; first > 0; --first) {
        auto it = imported.find(all[first - 1]);
        if (it != imported.end() && alive(it->second))
            break;
    }
    for (size_t i = first; i < all.size(); ++i) {
        GameObject* o = all[i];
        imported[o] = o->lifeToken();
        const auto& data = o->data();
        if (!data.is_object())
            continue;
        try {
            if (auto rb = data.find("rigidbody"); rb != data.end() && rb->is_object()) {
                auto made = std::make_unique<Rigidbody>();
                made->load(*rb);
                o->attachBehaviour(std::move(made));
            }
            if (auto cs = data.find("colliders"); cs != data.end()) {
                if (!cs->is_array())
                    throw std::invalid_argument("\"colliders\" must be a list");
                for (const auto& cj : *cs) {
                    auto made = std::make_unique<Collider>();
                    made->load(cj);
                    o->attachBehaviour(std::move(made));
                }
            }
        } catch (const std::exception& e) {
            logf("Physics of \"{}\": {}", o->path(), e.what());
        }
    }
}

void PhysicsWorld::Impl::refreshLists() {
    if (!listsMade || listsGeneration != physicsGeneration) {
        bodies.clear();
        colliders.clear();
        bodyOf.clear();
        for (Rigidbody* rb : scene.findBehaviours<Rigidbody>()) {
            if (rb->enabled())
                bodyOf.try_emplace(&rb->gameObject(), bodies.size());
            bodies.push_back({rb, nullptr});
        }
        for (Collider* c : scene.findBehaviours<Collider>()) {
            auto it = bodyOf.find(&c->gameObject());
            colliders.push_back({c, it == bodyOf.end() ? -1 : static_cast<int>(it->second)});
        }
        fixedJoints = scene.findBehaviours<FixedJoint>();
        listsGeneration = physicsGeneration;
        listsMade = true;
    }
    if (entriesEpoch != recordsEpoch) {
        for (BodyEntry& e : bodies)
            e.record = nullptr;
        entriesEpoch = recordsEpoch;
    }
}

std::pair<Rigidbody*, Record*> PhysicsWorld::Impl::bodyAbove(const ColliderEntry& e) const {
    // No Rigidbody has been enabled since the lists were made (that would have raised the
    // generation), so an object without an entry still has none; one whose listed body has been
    // destroyed since may have a second one: that case asks the collider.
    const Collider& c = *e.collider;
    auto answer = [&](size_t index) -> std::pair<Rigidbody*, Record*> {
        const BodyEntry& b = bodies[index];
        if (b.rb->isActiveAndEnabled())
            return {b.rb, b.record};
        return {c.attachedRigidbody(), nullptr};
    };
    if (e.ownBody >= 0)
        return answer(static_cast<size_t>(e.ownBody));
    for (const GameObject* o = c.gameObject().parent(); o; o = o->parent())
        if (auto it = bodyOf.find(o); it != bodyOf.end())
            return answer(it->second);
    return {nullptr, nullptr};
}

Record& PhysicsWorld::Impl::want(const void* key, Kind kind, GameObject& owner,
                                 const Behaviour* keyBehaviour) {
    auto& slot = records[key];
    if (slot && slot->kind != kind) {
        destroyRecord(*slot);
        slot.reset();
    }
    if (!slot) {
        slot = std::make_unique<Record>();
        slot->kind = kind;
        slot->id = nextId++;
        slot->key = key;
        slot->keyAlive = keyBehaviour ? keyBehaviour->lifeToken() : owner.lifeToken();
        slot->owner = &owner;
        slot->ownerAlive = owner.lifeToken();
        order.push_back(slot.get());
    }
    touch(*slot);
    return *slot;
}

void PhysicsWorld::Impl::gather() {
    // Records keyed by something that has gone are dropped first: its address may be reused.
    // Nothing a record is keyed by or placed from can go without a physics behaviour ending or
    // going from memory, which raises the generation.
    if (!listsMade || listsGeneration != physicsGeneration)
        dropRecords([](const Record& r) { return !alive(r.keyAlive) || !alive(r.ownerAlive); });
    for (Record* r : order)
        r->seen = false;
    refreshLists();
    for (BodyEntry& e : bodies) {
        Rigidbody* rb = e.rb;
        if (!rb->isActiveAndEnabled())
            continue;
        if (e.record) {
            touch(*e.record);
            continue;
        }
        Record& r = want(rb, Kind::Dynamic, rb->gameObject(), rb);
        if (r.rb != rb) {
            r.rb = rb;
            r.rbAlive = rb->lifeToken();
        }
        e.record = &r;
    }
    for (const ColliderEntry& e : colliders) {
        Collider* c = e.collider;
        if (!c->isActiveAndEnabled())
            continue;
        auto [above, bodyRecord] = bodyAbove(e);
        if (c->isTrigger()) {
            Record& r = want(c, Kind::Trigger, c->gameObject(), c);
            if (r.rb != above || (above && !alive(r.rbAlive))) {
                r.rb = above;
                r.rbAlive = above ? above->lifeToken() : nullptr;
            }
            r.offer(makePart(*c, c->gameObject()));
            continue;
        }
        if (above && !bodyRecord)
            if (auto it = records.find(above); it != records.end())
                bodyRecord = it->second.get();
        if (bodyRecord && bodyRecord->seen) {
            bodyRecord->offer(makePart(*c, *bodyRecord->owner));
        } else {
            GameObject& o = c->gameObject();
            Record& r = want(&o, Kind::Static, o, nullptr);
            r.offer(makePart(*c, o));
        }
    }
    // Joints go before the bodies they hold.
    syncJoints();
    dropRecords([](const Record& r) { return !r.seen; });
    for (Record* r : order) {
        unsigned v = r->kind == Kind::Dynamic ? r->rb->version() : 0;
        if (!r->object || v != r->rbVersion || (r->partsChanged() && !rescale(*r)))
            build(*r);
        place(*r);
    }
    if (resized)
        forgetResizedContacts();
}

void PhysicsWorld::Impl::forgetResizedContacts() {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const auto* a = static_cast<const Record*>(m->getBody0()->getUserPointer());
        const auto* b = static_cast<const Record*>(m->getBody1()->getUserPointer());
        if ((a && a->resized) || (b && b->resized))
            m->clearManifold();
    }
    // A pair touching before the resize goes on touching through it: its contact does not start
    // again when a later step finds it at the new size (a shrinking body drops a little each
    // step, and may be apart from what it rests on for a step or two).
    std::vector<uint32_t> ids;
    for (Record* r : order)
        if (r->resized) {
            ids.push_back(r->id);
            r->resized = false;
        }
    std::sort(ids.begin(), ids.end());
    for (uint64_t key : touching) {
        const auto lo = static_cast<uint32_t>(key & 0xffffffffu), hi = static_cast<uint32_t>(key >> 32);
        if (std::binary_search(ids.begin(), ids.end(), lo) || std::binary_search(ids.begin(), ids.end(), hi))
            heldPairs.push_back(key);
    }
    resized = false;
}

template <typename Pred>
void PhysicsWorld::Impl::dropRecords(Pred pred) {
    std::vector<const void*> gone;
    for (Record* r : order)
        if (pred(*r))
            gone.push_back(r->key);
    for (const void* key : gone) {
        auto it = records.find(key);
        destroyRecord(*it->second);
        records.erase(it);
    }
}

void PhysicsWorld::Impl::removeFromWorld(Record& r) {
    if (!r.object)
        return;
    if (btRigidBody* b = r.body())
        world.removeRigidBody(b);
    else
        world.removeCollisionObject(r.object.get());
}

void PhysicsWorld::Impl::dropConstraint(JointRecord& j) {
    if (!j.constraint)
        return;
    world.removeConstraint(j.constraint.get());
    j.constraint.reset();
    // A body held at rest sleeps; freed, it must fall.
    for (Record* r : {j.a, j.b})
        if (r && r->body())
            r->body()->activate(true);
}

void PhysicsWorld::Impl::destroyRecord(Record& r) {
    ++recordsEpoch;
    for (auto& j : joints)
        if (j->a == &r || j->b == &r) {
            dropConstraint(*j);
            j->a = j->b = nullptr;
        }
    removeFromWorld(r);
    if (r.kind == Kind::Dynamic && r.rb && alive(r.rbAlive))
        r.rb->attachBody(nullptr);
    r.object.reset();
    std::erase(order, &r);
}

bool PhysicsWorld::Impl::rescale(Record& r) {
    const std::vector<Part>& next = r.nextParts;
    if (next.empty() || next.size() != r.parts.size())
        return false;
    for (size_t i = 0; i < next.size(); ++i) {
        const Part& was = r.parts[i];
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
    for (const Part& p : next) {
        float in = 0.0f;
        children.push_back(makeShape(p.collider->def(), p.scale, in));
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
            compound.updateChildTransform(i, toBt(next[static_cast<size_t>(i)].pos, next[static_cast<size_t>(i)].rot),
                                          false);
        }
        compound.recalculateLocalAabb();
        used = &compound;
    }
    if (r.kind == Kind::Dynamic && !r.kinematic) {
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
    world.updateSingleAabb(r.object.get());
    resized = true;
    r.resized = true;
    r.parts = next;
    r.collisionShape = used;
    r.childShapes = std::move(children);
    ++rescales;
    return true;
}

void PhysicsWorld::Impl::build(Record& r) {
    const bool fresh = !r.object;
    if (!fresh)
        ++rebuilds;
    removeFromWorld(r);
    if (r.partsChanged())
        r.parts = r.nextParts;
    auto shape = std::make_unique<btCompoundShape>(true, static_cast<int>(r.parts.size()));
    std::vector<std::unique_ptr<btCollisionShape>> children;
    float inner = 1e30f;
    for (const Part& p : r.parts) {
        float in = 0.0f;
        children.push_back(makeShape(p.collider->def(), p.scale, in));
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
    if (r.kind == Kind::Trigger) {
        if (fresh)
            r.object = std::make_unique<btCollisionObject>();
        r.object->setCollisionShape(used);
        r.object->setCollisionFlags(r.object->getCollisionFlags() |
                                    btCollisionObject::CF_NO_CONTACT_RESPONSE);
        r.object->setActivationState(DISABLE_DEACTIVATION);
        r.object->setWorldTransform(placement);
        r.object->setUserPointer(&r);
        world.addCollisionObject(r.object.get(), btBroadphaseProxy::SensorTrigger,
                                 btBroadphaseProxy::AllFilter);
    } else {
        const RigidbodyDef def = r.kind == Kind::Dynamic
                                     ? RigidbodyDef{r.rb->mass(), r.rb->useGravity(), r.rb->isKinematic()}
                                     : RigidbodyDef{0.0f, false, false};
        const bool dynamic = r.kind == Kind::Dynamic && !def.isKinematic;
        r.kinematic = r.kind == Kind::Dynamic && def.isKinematic;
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
        if (r.kind == Kind::Dynamic && def.isKinematic) {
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
        world.addRigidBody(b);
        if (!def.useGravity)
            b->setGravity(btVector3(0, 0, 0));
        if (r.kind == Kind::Dynamic) {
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

void PhysicsWorld::Impl::syncJoints() {
    for (auto& j : joints)
        j->seen = false;
    for (FixedJoint* fj : fixedJoints) {
        if (!fj->isActiveAndEnabled())
            continue;
        Rigidbody* other = fj->connectedBody();
        Rigidbody* mine = nullptr;
        for (Rigidbody* rb : fj->gameObject().getBehaviours<Rigidbody>())
            if (rb->enabled())
                mine = rb;
        if (!other || !mine || other == mine)
            continue;
        auto ra = records.find(mine), rb = records.find(other);
        if (ra == records.end() || rb == records.end() || !ra->second->seen || !rb->second->seen)
            continue;
        auto it = std::find_if(joints.begin(), joints.end(),
                               [&](const auto& j) { return j->joint == fj && alive(j->jointAlive); });
        JointRecord* jr = it == joints.end() ? nullptr : it->get();
        if (jr && (jr->a != ra->second.get() || jr->b != rb->second.get()))
            dropConstraint(*jr);
        if (!jr) {
            joints.push_back(std::make_unique<JointRecord>());
            jr = joints.back().get();
            jr->joint = fj;
            jr->jointAlive = fj->lifeToken();
        }
        jr->seen = true;
        jr->a = ra->second.get();
        jr->b = rb->second.get();
    }
    std::erase_if(joints, [&](const std::unique_ptr<JointRecord>& j) {
        if (j->seen)
            return false;
        dropConstraint(*j);
        return true;
    });
}

void PhysicsWorld::Impl::place(Record& r) {
    Transform& t = r.owner->transform();
    if (r.kind == Kind::Trigger) {
        r.object->setWorldTransform(toBt(t.position(), t.rotation()));
        return;
    }
    btRigidBody* b = r.body();
    if (r.kind == Kind::Dynamic && r.kinematic) {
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
    if (r.kind == Kind::Dynamic)
        b->activate(true);
    r.lastPos = p;
    r.lastRot = q;
}

void PhysicsWorld::Impl::writeBack() {
    for (Record* r : order) {
        if (r->kind != Kind::Dynamic || r->kinematic)
            continue;
        btRigidBody* b = r->body();
        if (!b->isActive())
            continue;
        const btTransform& tr = b->getWorldTransform();
        Transform& t = r->owner->transform();
        t.setPosition(toGlm(tr.getOrigin()));
        t.setRotation(toGlm(tr.getRotation()));
        r->lastPos = t.position();
        r->lastRot = t.rotation();
    }
}

void PhysicsWorld::Impl::collectContacts() {
    nextTouching.clear();
    reported.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0)
            continue;
        auto* ra = static_cast<Record*>(m->getBody0()->getUserPointer());
        auto* rb = static_cast<Record*>(m->getBody1()->getUserPointer());
        if (!ra || !rb || ra == rb)
            continue;
        const bool trigger = ra->kind == Kind::Trigger || rb->kind == Kind::Trigger;
        if (trigger) {
            if (ra->kind == Kind::Trigger && rb->kind == Kind::Trigger)
                continue;
            if (!ra->liveRb() && !rb->liveRb())
                continue;
        }
        const uint64_t key = pairKey(*ra, *rb);
        // A pair stays touching while Bullet keeps any point for it, so resting contacts do not
        // flicker...
        if (std::binary_search(touching.begin(), touching.end(), key)) {
            nextTouching.push_back(key);
            continue;
        }
        // ... and starts touching at a contact within a hair of the surfaces.
        int deepest = 0;
        for (int k = 1; k < points; ++k)
            if (m->getContactPoint(k).getDistance() < m->getContactPoint(deepest).getDistance())
                deepest = k;
        const btManifoldPoint& pt = m->getContactPoint(deepest);
        if (pt.getDistance() > 0.005f)
            continue;
        nextTouching.push_back(key);
        // A compound body meets another through several manifolds in one step: report one.
        if (std::find(reported.begin(), reported.end(), key) != reported.end())
            continue;
        reported.push_back(key);
        Contact c;
        c.trigger = trigger;
        auto side = [](const Record& r, int index, const btVector3& at) {
            Side s;
            s.collider = r.colliderTouching(index, at);
            s.colliderAlive = s.collider ? s.collider->lifeToken() : nullptr;
            s.rb = r.liveRb();
            s.rbAlive = s.rb ? s.rb->lifeToken() : nullptr;
            s.velocity = toGlm(r.preStepVelocity);
            return s;
        };
        c.a = side(*ra, pt.m_index0, pt.getPositionWorldOnA());
        c.b = side(*rb, pt.m_index1, pt.getPositionWorldOnB());
        c.point = toGlm(pt.getPositionWorldOnB());
        c.normalOnB = toGlm(pt.m_normalWorldOnB);
        contacts.push_back(std::move(c));
    }
    nextTouching.insert(nextTouching.end(), heldPairs.begin(), heldPairs.end());
    heldPairs.clear();
    std::sort(nextTouching.begin(), nextTouching.end());
    nextTouching.erase(std::unique(nextTouching.begin(), nextTouching.end()), nextTouching.end());
    std::swap(touching, nextTouching);
}

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}

PhysicsWorld::~PhysicsWorld() {
    for (auto& j : impl_->joints)
        if (j->constraint)
            impl_->world.removeConstraint(j->constraint.get());
    impl_->joints.clear();
    for (Record* r : std::vector<Record*>(impl_->order))
        impl_->destroyRecord(*r);
    impl_->records.clear();
}

PhysicsWorld& PhysicsWorld::install(Engine& engine) {
    auto world = std::make_unique<PhysicsWorld>(engine.scene());
    PhysicsWorld& ref = *world;
    engine.setPhysicsHook(std::move(world));
    return ref;
}

void PhysicsWorld::behavioursChanged() {
    ++physicsGeneration;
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
    impl_->syncAll();
}

void PhysicsWorld::step(double fixedDeltaTime) {
    Impl& m = *impl_;
    m.syncAll();
    // Joints whose bodies now both exist are made here, holding the placement they have now.
    for (auto& j : m.joints) {
        if (j->constraint || !j->a || !j->b)
            continue;
        btRigidBody* a = j->a->body();
        btRigidBody* b = j->b->body();
        btTransform frameA = btTransform::getIdentity();
        btTransform frameB = b->getWorldTransform().inverse() * a->getWorldTransform();
        j->constraint = std::make_unique<btFixedConstraint>(*a, *b, frameA, frameB);
        m.world.addConstraint(j->constraint.get(), true);
    }
    for (Record* r : m.order)
        if (btRigidBody* b = r->body())
            r->preStepVelocity = b->getLinearVelocity();
    const auto dt = static_cast<btScalar>(fixedDeltaTime);
    m.world.stepSimulation(dt, 1, dt);
    ++m.steps;
    m.writeBack();
    m.collectContacts();
}

void PhysicsWorld::dispatchContacts(Scene& scene) {
    Impl& m = *impl_;
    std::vector<Contact> list;
    list.swap(m.contacts);
    auto deliver = [&scene](const Side& to, const Side& from, bool trigger, const Contact& c, bool toIsA) {
        if (!to.live() || !from.live())
            return;
        GameObject* receivers[2] = {&to.collider->gameObject(), to.rb ? &to.rb->gameObject() : nullptr};
        if (receivers[1] == receivers[0])
            receivers[1] = nullptr;
        for (GameObject* o : receivers) {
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
                col.normal = toIsA ? c.normalOnB : -c.normalOnB;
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

glm::vec3 PhysicsWorld::gravity() const {
    return toGlm(impl_->world.getGravity());
}

void PhysicsWorld::setGravity(const glm::vec3& g) {
    impl_->world.setGravity(toBt(g));
    // Bullet gives the new gravity only to awake bodies; resting ones must get it too (a rack
    // asleep under the old gravity), and wake up to feel it.
    for (Record* r : impl_->order) {
        btRigidBody* b = r->body();
        if (!b || b->isStaticOrKinematicObject())
            continue;
        if (!(b->getFlags() & BT_DISABLE_WORLD_GRAVITY))
            b->setGravity(toBt(g));
        b->activate(true);
    }
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const glm::vec3& center, float radius, unsigned layerMask,
                                                   bool includeTriggers) {
    if (!(radius > 0.0f))
        return {};
    sync();
    impl_->world.updateAabbs();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(toBt(center, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)));
    OverlapCallback cb;
    cb.probe = &probe;
    cb.mask = layerMask;
    cb.includeTriggers = includeTriggers;
    impl_->world.contactTest(&probe, cb);
    return cb.found;
}

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, unsigned layerMask, bool includeTriggers) {
    float len = glm::length(direction);
    if (!(len > 0.0f) || !(maxDistance > 0.0f))
        return std::nullopt;
    sync();
    impl_->world.updateAabbs();
    glm::vec3 to = origin + direction / len * maxDistance;
    RayCallback cb;
    cb.mask = layerMask;
    cb.includeTriggers = includeTriggers;
    impl_->world.rayTest(toBt(origin), toBt(to), cb);
    if (!cb.collider)
        return std::nullopt;
    RaycastHit hit;
    hit.collider = cb.collider;
    hit.gameObject = &cb.collider->gameObject();
    hit.distance = cb.m_closestHitFraction * maxDistance;
    hit.point = origin + direction / len * hit.distance;
    hit.normal = glm::normalize(toGlm(cb.normal));
    return hit;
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
    return impl_->rebuilds;
}

long long PhysicsWorld::rescaleCount() const {
    return impl_->rescales;
}

} // namespace engine

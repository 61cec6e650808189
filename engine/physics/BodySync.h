// Brings Bullet's world up to date with the scene before each physics step (and before each
// query): reads the physics parts of new objects' template data into behaviours, makes, rebuilds,
// resizes and drops the Bullet objects of the scene's Rigidbody and Collider behaviours, keeps the
// fixed joints, places kinematic bodies, triggers and objects moved by code, and after the step
// writes the dynamic bodies' placement back to their objects. It keeps the lists of the scene's
// physics behaviours between steps while no such behaviour joins or leaves (the generation
// below), so a step of an unchanged scene rebuilds nothing. Internal to engine/physics.
#pragma once

#include "engine/physics/BodyRecord.h"
#include "engine/physics/JointRecord.h"

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class btCollisionDispatcher;
class btDiscreteDynamicsWorld;

namespace engine {

class Behaviour;
class Collider;
class ContactCollector;
class FixedJoint;
class GameObject;
class Rigidbody;
class Scene;

class BodySync {
public:
    // Does not own any of them; they must outlive it. The records' Bullet objects live in `world`.
    BodySync(Scene& scene, btDiscreteDynamicsWorld& world, btCollisionDispatcher& dispatcher,
             ContactCollector& contacts);
    // Takes every joint and object it made out of the world.
    ~BodySync();
    BodySync(const BodySync&) = delete;
    BodySync& operator=(const BodySync&) = delete;

    // A Rigidbody, Collider or FixedJoint may have joined the set that the worlds gather (enabled
    // on an active object) or gone from memory: every BodySync looks for them again.
    static void behavioursChanged();

    // Reads new objects' template data, then brings Bullet up to date with the scene.
    void sync();
    // Makes the constraints of joints whose bodies now both exist, holding their placement now.
    void makeJoints();
    // Keeps each body's velocity before the step, for the contacts' relative velocities.
    void savePreStepVelocities();
    // After the step: the dynamic bodies' placement to their objects.
    void writeBack();
    // Gives a new world gravity to the bodies that take it, and wakes every dynamic body.
    void applyGravity(const glm::vec3& g);

    [[nodiscard]] long long rebuildCount() const { return rebuilds_; }
    [[nodiscard]] long long rescaleCount() const { return rescales_; }

private:
    // The scene's physics behaviours in the order they were added, as of generation
    // `listsGeneration_`; entries are checked again before each use.
    struct BodyEntry {
        Rigidbody* rb = nullptr;
        BodyRecord* record = nullptr; // its record, while recordsEpoch_ is entriesEpoch_
    };
    struct ColliderEntry {
        Collider* collider = nullptr;
        int ownBody = -1; // the entry of the first enabled Rigidbody of its own object, or -1
    };

    void importData();
    void refreshLists();
    // Collider::attachedRigidbody(), answered from the lists, with the body's record when the
    // lists hold it (after the bodies of this gather are in).
    [[nodiscard]] std::pair<Rigidbody*, BodyRecord*> bodyAbove(const ColliderEntry& e) const;
    // The record for that key, made when new; keyed by a behaviour (its life decides the record's)
    // or, when keyBehaviour is null, by the owner object.
    BodyRecord& want(const void* key, BodyKind kind, GameObject& owner, const Behaviour* keyBehaviour);
    void gather();
    void build(BodyRecord& r);
    // When the new parts differ from the built ones only in size and offset (a shrinking or
    // growing object), gives the Bullet object shapes of the new size where it stands: it stays
    // in the world with its contacts, mass and velocity, and keeps colliding. Returns false,
    // changing nothing, when the parts differ otherwise (a collider added, removed, changed or
    // turned), which needs build().
    bool rescale(BodyRecord& r);
    // Drops the contact points of the records resized in this gather: Bullet keeps a manifold's
    // points in each body's frame, so points of the old size would go on holding a shrunk body
    // where its larger shape touched. The pairs and their algorithms stay; the next step finds
    // the contacts of the new size.
    void forgetResizedContacts();
    void removeFromWorld(BodyRecord& r);
    void destroyRecord(BodyRecord& r);
    void syncJoints();
    template <typename Pred>
    void dropRecords(Pred pred);
    void dropConstraint(JointRecord& j);
    void place(BodyRecord& r);

    static uint64_t generation_;

    Scene& scene_;
    btDiscreteDynamicsWorld& world_;
    btCollisionDispatcher& dispatcher_;
    ContactCollector& contacts_;

    uint32_t nextId_ = 1;
    // By Rigidbody*, Collider* (trigger) or GameObject* (static).
    std::unordered_map<const void*, std::unique_ptr<BodyRecord>> records_;
    std::vector<BodyRecord*> order_; // creation order
    std::vector<std::unique_ptr<JointRecord>> joints_;
    std::unordered_map<GameObject*, std::shared_ptr<const bool>> imported_;
    unsigned long long importedMade_ = ~0ull; // the scene's objectsMade() at the last import
    std::vector<BodyEntry> bodies_;
    std::vector<ColliderEntry> colliders_;
    std::vector<FixedJoint*> fixedJoints_;
    // The entry of the first enabled Rigidbody of each object, from the same look.
    std::unordered_map<const GameObject*, size_t> bodyOf_;
    uint64_t listsGeneration_ = 0;
    bool listsMade_ = false;
    // Grows whenever a record is destroyed: the records kept in `bodies_` may then be gone.
    uint64_t recordsEpoch_ = 0, entriesEpoch_ = 0;
    long long rebuilds_ = 0; // existing Bullet objects removed from the world and added back
    long long rescales_ = 0; // shapes resized in place
    bool resized_ = false;   // some record was resized in this gather
};

} // namespace engine

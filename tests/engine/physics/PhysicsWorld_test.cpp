/*
 * Runs small scenes through a Bullet-backed physics world and checks what comes out: resting
 * heights, contact and trigger reports, ray and overlap results, and how many Bullet objects
 * exist. A typical case builds objects with the context's helpers, advances time with simulate,
 * then reads transforms, velocities, the journal or the world's counters. The journal is the
 * shared record of reports: "a>b" is a contact heard by a, "a~b" a trigger entry heard by a, and
 * an object has to be passed to record beforehand to appear as the hearer. Changes made to objects
 * between steps reach Bullet at the next step, sync or query, so many cases hinge on what is
 * changed before which call. Two cases leave the context's scene aside and build their own scene
 * and world, to compare runs or to start afresh for each table entry.
 */
#include "support/PhysicsContext.h"

#include "engine/core/Time.h"
#include "engine/physics/FixedJoint.h"
#include "engine/scene/BehaviourRegistry.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <string>

namespace {

using engine::Collider;
using engine::ColliderDef;
using engine::ColliderShape;
using engine::GameObject;
using engine::Layers;
using engine::Rigidbody;
using testsupport::PhysicsContext;

class PhysicsWorldTest : public PhysicsContext {};

// The layer is looked up by name, so the queries do not depend on its index. Inverting the result
// gives a mask of the other layers, as the overlap table below does.
unsigned floorMask() {
    return Layers::mask(Layers::nameToLayer("Floor"));
}

TEST_F(PhysicsWorldTest, FallingBoxComesToRestOnTheFloor) {
    floor();
    auto& b = box("box", {0.0f, 3.0f, 0.0f});
    simulate(3.0);
    // The floor's top is at y 0, so a box one unit high rests with its centre at 0.5. The
    // tolerance leaves room for the small gap or overlap that contact solving leaves.
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.03f);
    EXPECT_LT(glm::length(b.getBehaviour<Rigidbody>()->velocity()), 0.05f);
    // 3 / 0.02 is 150 steps. The range allows for rounding at the frame boundaries, yet would
    // catch a step that is split into several Bullet steps.
    EXPECT_GT(world().stepCount(), 140); // 3 s of 0.02 s steps, one Bullet step each
    EXPECT_LE(world().stepCount(), 151);
    EXPECT_EQ(engine::PhysicsWorld::current(), &world());
}

TEST_F(PhysicsWorldTest, RegisteredTypesAreMadeByName) {
    // This fills the registry shared by the whole process, which is why the names are taken out
    // again at the end of the test.
    engine::PhysicsWorld::registerBehaviours();
    floor();
    auto& o = scene().createObject("named");
    o.transform().setPosition({0.0f, 1.0f, 0.0f});
    auto col = engine::BehaviourRegistry::create("Collider");
    ASSERT_NE(col, nullptr);
    // An empty result means that the properties were accepted. The radius of 0.5 is what gives the
    // resting height of 0.5 below.
    ASSERT_TRUE(col->loadProps({{"type", "sphere"}, {"radius", 0.5}}).empty());
    o.attachBehaviour(std::move(col));
    o.attachBehaviour(engine::BehaviourRegistry::create("Rigidbody"));
    EXPECT_TRUE(engine::BehaviourRegistry::has("FixedJoint"));
    simulate(2.0);
    EXPECT_NEAR(o.transform().position().y, 0.5f, 0.03f);
    for (const char* name : {"Rigidbody", "Collider", "FixedJoint"})
        engine::BehaviourRegistry::remove(name);
}

TEST_F(PhysicsWorldTest, ContactStartIsReportedOncePerPairOnBothSides) {
    auto& f = floor();
    // Both objects are recorded because each side gets its own report, with the normal and the
    // other body seen from that side.
    record(f);
    auto& b = box("box", {0.0f, 2.0f, 0.0f});
    record(b);
    simulate(3.0); // falls, may bounce a little, then rests for seconds
    // Resting contact lasts for many steps, so a world that reported touching instead of the start
    // of touching would count far more than one here.
    EXPECT_EQ(journalCount("box>floor"), 1);
    EXPECT_EQ(journalCount("floor>box"), 1);
    const auto& hit = b.getBehaviour<testsupport::ContactRecorder>()->collisions.at(0);
    EXPECT_EQ(hit.collider, f.getBehaviour<Collider>());
    EXPECT_EQ(hit.rigidbody, nullptr); // the floor is static
    EXPECT_GT(hit.normal.y, 0.9f);     // from the floor towards the box
    // The speed has to be the one from before the solver stopped the box. Read after solving, it
    // would be near zero. A drop of 1.5 units under gravity of about 9.8 ends at roughly 5.4 units
    // a second.
    EXPECT_LT(hit.relativeVelocity.y, -3.0f);
    const auto& seen = f.getBehaviour<testsupport::ContactRecorder>()->collisions.at(0);
    EXPECT_EQ(seen.rigidbody, b.getBehaviour<Rigidbody>());
    EXPECT_LT(seen.normal.y, -0.9f);
}

TEST_F(PhysicsWorldTest, ContactStartsAgainAfterTheBodiesPartAndMeet) {
    floor();
    auto& b = box("box", {0.0f, 1.0f, 0.0f});
    record(b);
    simulate(1.5);
    ASSERT_EQ(journalCount("box>floor"), 1);
    // Thrown up at 6 units a second, the box leaves the floor for about 1.2 s under gravity of
    // about 9.8, so it is back well within the 3 s. The pair must be forgotten on parting for the
    // landing to count as a new start.
    b.getBehaviour<Rigidbody>()->setVelocity({0.0f, 6.0f, 0.0f});
    simulate(3.0);
    EXPECT_EQ(journalCount("box>floor"), 2);
}

TEST_F(PhysicsWorldTest, TriggerReportsEntryOnceAndDoesNotStopTheBody) {
    floor();
    auto& zone = scene().createObject("zone");
    zone.transform().setPosition({0.0f, 2.0f, 0.0f});
    ColliderDef d;
    // The zone reaches from y 1.75 to 2.25, so the ball, dropped from 4, has to cross it
    // completely to reach the floor.
    d.size = {2.0f, 0.5f, 2.0f};
    d.isTrigger = true;
    zone.addBehaviour<Collider>(d);
    record(zone);
    auto& ball = sphere("ball", {0.0f, 4.0f, 0.0f}, 0.25f);
    record(ball);
    simulate(3.0);
    EXPECT_EQ(journalCount("ball~zone"), 1);
    EXPECT_EQ(journalCount("zone~ball"), 1);
    EXPECT_EQ(journalCount("zone~floor"), 0); // neither side has a rigid body
    // A trigger overlap must not also come through as a contact, so the two kinds of report are
    // counted apart.
    EXPECT_EQ(journalCount("ball>zone"), 0);
    EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.03f);
}

TEST_F(PhysicsWorldTest, TriggerOnAMovingBodyEntersStaticColliders) {
    floor();
    auto& wall = box("wall", {3.0f, 1.0f, 0.0f}, {0.2f, 2.0f, 2.0f}, 0.0f);
    auto& hole = sphere("hole", {0.0f, 1.0f, 0.0f}, 0.3f);
    record(hole);
    // The switch is made on a collider that already exists, so the flag has to be taken from its
    // current state and not just from its definition at creation.
    hole.getBehaviour<Collider>()->setIsTrigger(true);
    auto* rb = hole.getBehaviour<Rigidbody>();
    // A trigger is not held up by the floor, so with gravity on the body would sink out of the
    // wall's path.
    rb->setUseGravity(false);
    rb->setVelocity({3.0f, 0.0f, 0.0f});
    simulate(2.0);
    EXPECT_EQ(journalCount("hole~wall"), 1);
    // 3 units a second for 2 s carries it to about x 6. Had the wall stopped it, its centre would
    // stay near 2.6, the wall's near face at 2.9 less the radius of 0.3.
    EXPECT_GT(hole.transform().position().x, 4.5f); // went through it
    (void)wall;
}

TEST_F(PhysicsWorldTest, GravityCanBeTurnedOffPerBodyAndSetForTheWorld) {
    auto& still = box("still", {0.0f, 5.0f, 0.0f});
    still.getBehaviour<Rigidbody>()->setUseGravity(false);
    still.getBehaviour<Rigidbody>()->setVelocity({2.0f, 0.0f, 0.0f});
    auto& falling = box("falling", {10.0f, 5.0f, 0.0f});
    // Set after one body has opted out: the new world gravity must not overwrite that body's own
    // setting.
    world().setGravity({0.0f, -2.0f, 0.0f});
    EXPECT_EQ(world().gravity(), glm::vec3(0.0f, -2.0f, 0.0f));
    simulate(1.0);
    EXPECT_NEAR(still.transform().position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(still.transform().position().x, 2.0f, 0.05f);
    // Adding up velocity in 0.02 s steps falls slightly further than the formula: 2 x 0.02² x (1 +
    // 2 + ... + 50) is 1.02 instead of 1, which the tolerance covers.
    EXPECT_NEAR(falling.transform().position().y, 5.0f - 1.0f, 0.06f); // g t² / 2 with g = 2
    // Turned on again, the body falls too.
    still.getBehaviour<Rigidbody>()->setUseGravity(true);
    simulate(1.0);
    // One second at g = 2 lowers the body from 5 to about 4. The sideways motion does not matter
    // here.
    EXPECT_LT(still.transform().position().y, 4.2f);
}

TEST_F(PhysicsWorldTest, ABodyHeldWithoutGravityFallsWhenItsGravityIsSwitchedOnLater) {
    floor();
    auto& b = box("box", {0.0f, 2.0f, 0.0f});
    b.getBehaviour<Rigidbody>()->setUseGravity(false);
    simulate(3.0); // long enough for Bullet to put it to sleep
    EXPECT_NEAR(b.transform().position().y, 2.0f, 1e-4f);
    // Bullet does not move a sleeping body, so the setter has to wake it as well as change its
    // gravity. Without that the box would hang at y 2.
    b.getBehaviour<Rigidbody>()->setUseGravity(true);
    simulate(1.5);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsWorldTest, NewWorldGravityReachesBodiesAtRest) {
    floor();
    auto& b = box("box", {0.0f, 0.5f, 0.0f});
    simulate(4.0); // long enough for Bullet to put it to sleep
    // The upward gravity has to wake the box too, because nothing touches it that would do so.
    world().setGravity({0.0f, 2.0f, 0.0f});
    simulate(1.0);
    EXPECT_GT(b.transform().position().y, 1.3f); // 0.5 + 2 x 1² / 2
}

TEST_F(PhysicsWorldTest, TheSameGravityAgainLeavesBodiesAtRestAsleep) {
    floor();
    auto& b = box("box", {0.0f, 0.5f, 0.0f});
    simulate(4.0);
    const Rigidbody& rb = *b.getBehaviour<Rigidbody>();
    ASSERT_TRUE(rb.isSleeping());
    // Setting an unchanged value must count as no change. Waking bodies for it would cost
    // simulation time whenever a caller sets the gravity again.
    world().setGravity(world().gravity());
    simulate(0.1);
    EXPECT_TRUE(rb.isSleeping());
    // The contrast to the step before: a real change wakes the box although the floor keeps it
    // from moving. It cannot fall asleep again in the 0.1 s, since Bullet waits longer than that
    // before it puts a body to sleep.
    world().setGravity(world().gravity() * 2.0f);
    simulate(0.1);
    EXPECT_FALSE(rb.isSleeping());
}

// Moves its object along +X at a fixed speed every physics step.
class Pusher : public engine::Behaviour {
public:
    // 0.04 units per 0.02 s step is 2 units a second. Moving the transform suffices for a
    // kinematic body, whose object leads and whose Bullet body follows. World space keeps the path
    // independent of rotation.
    void fixedUpdate() override { transform().translate({0.04f, 0.0f, 0.0f}, engine::Space::World); }
};

TEST_F(PhysicsWorldTest, KinematicBodyFollowsItsObjectAndPushesDynamicBodies) {
    floor();
    // Placed 0.05 above its resting height, so it does not drag on the floor, and any effect of
    // gravity would show as a drop.
    auto& pusher = box("pusher", {-2.0f, 0.55f, 0.0f});
    pusher.getBehaviour<Rigidbody>()->setKinematic(true);
    pusher.addBehaviour<Pusher>();
    auto& crate = box("crate", {0.0f, 0.5f, 0.0f}, glm::vec3(1.0f), 0.5f);
    simulate(2.0); // the pusher goes 4 units: 2 to reach the crate, then 2 more
    EXPECT_NEAR(pusher.transform().position().y, 0.55f, 1e-4f); // no gravity on kinematic bodies
    EXPECT_NEAR(pusher.transform().position().x, 2.0f, 0.1f);
    // The pusher ends with its front face at about x 2.5, so the centre of a crate pushed ahead of
    // it must lie beyond that.
    EXPECT_GT(crate.transform().position().x, 2.5f);
}

TEST_F(PhysicsWorldTest, ExplosionPushesBodiesWithinTheRadiusOnly) {
    // Without gravity the explosion is the sole source of motion, which allows the exact
    // comparisons for the bodies that must stay put.
    world().setGravity({0.0f, 0.0f, 0.0f});
    auto& nearBox = box("near", {0.5f, 0.0f, 0.0f}, glm::vec3(0.2f));
    auto& farBox = box("far", {-1.6f, 0.0f, 0.0f}, glm::vec3(0.2f));
    auto& wall = box("wall", {0.0f, 0.0f, 0.5f}, glm::vec3(0.2f), 0.0f); // static: not pushed
    simulate(0.05);
    // The return value counts the bodies pushed. The wall lies inside the radius but is static,
    // and the far box's centre is 1.6 away with a radius of 1.5, so one is left.
    EXPECT_EQ(world().explode({0.0f, 0.0f, 0.0f}, 1.5f, 3.0f), 1);
    simulate(0.5);
    glm::vec3 v = nearBox.getBehaviour<Rigidbody>()->velocity();
    // The speed falls off linearly with the distance from the centre: 3 x (1 - 0.5 / 1.5) is 2.
    EXPECT_NEAR(v.x, 3.0f * (1.0f - 0.5f / 1.5f), 0.05f);
    EXPECT_EQ(farBox.getBehaviour<Rigidbody>()->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(farBox.transform().position(), glm::vec3(-1.6f, 0.0f, 0.0f));
    EXPECT_EQ(wall.transform().position(), glm::vec3(0.0f, 0.0f, 0.5f));
}

TEST_F(PhysicsWorldTest, QueriesFilterByLayerAndTriggers) {
    floor();
    auto& crate = box("crate", {0.0f, 0.5f, 0.0f}, glm::vec3(1.0f), 0.0f);
    auto& zone = box("zone", {0.0f, 2.0f, 0.0f}, glm::vec3(1.0f), 0.0f);
    zone.getBehaviour<Collider>()->setIsTrigger(true);

    // The ray passes the zone, from y 2.5 to 1.5, before it meets the crate's top at 1. From a
    // start at 5 that is a distance of 4.
    auto all = world().raycastDown({0.0f, 5.0f, 0.0f}, 10.0f);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->gameObject, &crate); // the trigger is skipped
    EXPECT_NEAR(all->point.y, 1.0f, 0.01f);
    EXPECT_NEAR(all->distance, 4.0f, 0.01f);
    EXPECT_GT(all->normal.y, 0.99f);

    auto ground = world().raycastDown({0.0f, 5.0f, 0.0f}, 10.0f, floorMask());
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->gameObject->name(), "floor");
    EXPECT_NEAR(ground->point.y, 0.0f, 0.01f);
    // A length of 3 from y 5 ends at y 2, above the floor's top.
    EXPECT_FALSE(world().raycastDown({0.0f, 5.0f, 0.0f}, 3.0f, floorMask())); // too short

    // The direction has length 2: callers need not normalise it. The zone comes back because the
    // last argument lets triggers count as hits.
    auto withTrigger = world().raycast({0.0f, 5.0f, 0.0f}, {0.0f, -2.0f, 0.0f}, 10.0f, ~0u, true);
    ASSERT_TRUE(withTrigger);
    EXPECT_EQ(withTrigger->gameObject, &zone);

    struct Case {
        glm::vec3 center;
        float radius;
        unsigned mask;
        bool triggers;
        std::vector<std::string> expected;
    };
    // The rows vary one thing at a time. The first sphere spans y 0.8 to 1.4, which cuts the
    // crate's top at 1 but stays below the zone at 1.5, while the second spans 0.9 to 2.1 and
    // meets both. The rows at x 3 stand clear of crate and zone, so they test the floor, its mask
    // and a miss.
    const Case cases[] = {
        {{0.0f, 1.1f, 0.0f}, 0.3f, ~0u, true, {"crate"}},
        {{0.0f, 1.5f, 0.0f}, 0.6f, ~0u, true, {"crate", "zone"}},
        {{0.0f, 1.5f, 0.0f}, 0.6f, ~0u, false, {"crate"}},
        {{3.0f, 0.2f, 3.0f}, 0.3f, ~0u, true, {"floor"}},
        {{3.0f, 0.2f, 3.0f}, 0.3f, ~floorMask(), true, {}},
        {{3.0f, 1.0f, 3.0f}, 0.3f, ~0u, true, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (Collider* col : world().overlapSphere(c.center, c.radius, c.mask, c.triggers))
            names.push_back(col->gameObject().name());
        // Sorted because the order of overlap results is not part of what is being checked.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.expected) << "at y " << c.center.y << " radius " << c.radius;
    }
}

TEST_F(PhysicsWorldTest, QueriesSeeObjectsMadeAndMovedInTheSameFrame) {
    auto& crate = box("crate", {0.0f, 0.5f, 0.0f}, glm::vec3(1.0f), 0.0f);
    // No step has run yet, so the query itself has to bring new objects into Bullet before it
    // casts the ray. The same holds for the move below.
    auto hit = world().raycastDown({0.0f, 5.0f, 0.0f}, 10.0f);
    ASSERT_TRUE(hit);
    crate.transform().setPosition({0.0f, 2.5f, 0.0f});
    hit = world().raycastDown({0.0f, 5.0f, 0.0f}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.y, 3.0f, 0.01f);
}

TEST_F(PhysicsWorldTest, DestroyingObjectsInsideContactHooksIsSafe) {
    auto& f = floor();
    auto& rec = record(f);
    // The floor removes at once every ball that lands on it; each ball would destroy its partner.
    rec.onContact = [this](testsupport::ContactRecorder&, GameObject& other) {
        // This frees the object while the world is still handing out contacts, so dispatch must
        // not touch the partner afterwards.
        scene().destroyImmediate(other);
    };
    std::vector<GameObject*> balls;
    for (int i = 0; i < 5; ++i) {
        // The balls stand 1 unit apart with a radius of 0.25, so they meet the floor but not one
        // another, and start low enough to land well within the second.
        balls.push_back(&sphere("ball" + std::to_string(i), {i * 1.0f, 0.6f, 0.0f}, 0.25f));
        record(*balls.back()).onContact = [this](testsupport::ContactRecorder& self, GameObject&) {
            scene().destroy(self.gameObject());
        };
    }
    simulate(1.0);
    // Whichever side heard of the contact first destroyed the other, which then hears nothing.
    EXPECT_EQ(journal.size(), 5u);
    // The sum is checked because either side may be told first. It is 1 for each ball, whichever
    // of the two entries was written.
    for (int i = 0; i < 5; ++i) {
        std::string ball = "ball" + std::to_string(i);
        EXPECT_EQ(journalCount(ball + ">floor") + journalCount("floor>" + ball), 1) << ball;
    }
    EXPECT_EQ(scene().objectCount(), 1u);
    // The Bullet objects of the balls must go along with their scene objects, leaving the floor's.
    EXPECT_EQ(world().objectCount(), 1u);
    simulate(0.5); // steps on without them
}

TEST_F(PhysicsWorldTest, CompoundOfChildrenFallsAsOneBodyAndReportsOncePerPair) {
    floor();
    auto& root = scene().createObject("root");
    root.transform().setPosition({0.0f, 2.0f, 0.0f});
    // The root has a body but no collider of its own. The child boxes get mass 0, so they bring no
    // body and their colliders join the one above them.
    root.addBehaviour<Rigidbody>();
    record(root);
    auto& left = box("left", {-1.0f, 2.0f, 0.0f}, glm::vec3(0.5f), 0.0f, &root);
    auto& right = box("right", {1.0f, 2.0f, 0.0f}, glm::vec3(0.5f), 0.0f, &root);
    simulate(3.0);
    EXPECT_NEAR(root.transform().position().y, 0.25f, 0.03f);
    // If the children were separate bodies, or were moved twice by parent and physics, their
    // spacing of 2 would not last.
    EXPECT_NEAR(glm::distance(left.transform().position(), right.transform().position()), 2.0f, 1e-3f);
    // Both child boxes touch the floor, yet the pair is one body and the floor, so the root hears
    // one start.
    EXPECT_EQ(journalCount("root>floor"), 1);
    EXPECT_EQ(world().objectCount(), 2u); // floor + one compound body
    auto hit = world().raycastDown(right.transform().position() + glm::vec3(0.0f, 3.0f, 0.0f), 10.0f);
    ASSERT_TRUE(hit);
    // A ray hit names the object that carries the collider, not the one that carries the body. The
    // body is reached through attachedRigidbody.
    EXPECT_EQ(hit->gameObject, &right);
    EXPECT_EQ(right.getBehaviour<Collider>()->attachedRigidbody(), root.getBehaviour<Rigidbody>());
    EXPECT_EQ(scene().findByName("floor")->getBehaviour<Collider>()->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsWorldTest, CollidersFollowScaleAndParentChanges) {
    auto& holder = scene().createObject("holder");
    auto& crate = box("crate", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), 0.0f, &holder);
    // Height of the first thing below y 10. There is no floor in this scene, so a lost collider
    // gives -100, which fails the comparisons.
    auto top = [this] {
        auto hit = world().raycastDown({0.0f, 10.0f, 0.0f}, 20.0f);
        return hit ? hit->point.y : -100.0f;
    };
    simulate(0.05);
    EXPECT_NEAR(top(), 0.5f, 0.01f);
    // The crate's half height becomes 4 x 0.5 = 2 around a centre at y 0. No collider setter is
    // called, so the world has to notice the scale on its own.
    crate.transform().setLocalScale({1.0f, 4.0f, 1.0f});
    simulate(0.05);
    EXPECT_NEAR(top(), 2.0f, 0.01f);
    holder.transform().setLocalScale(glm::vec3(0.5f));
    holder.transform().setPosition({0.0f, 1.0f, 0.0f});
    simulate(0.05);
    EXPECT_NEAR(top(), 2.0f, 0.01f); // 1 + 4 x 0.5 / 2
}

TEST_F(PhysicsWorldTest, ScaledDynamicBodyRestsOnItsScaledShape) {
    floor();
    auto& b = box("box", {0.0f, 3.0f, 0.0f});
    // Scaled after the collider was added: at twice the size the half height is 1, which is where
    // the centre must come to rest.
    b.transform().setLocalScale(glm::vec3(2.0f));
    simulate(3.0);
    EXPECT_NEAR(b.transform().position().y, 1.0f, 0.03f);
}

// A goal that fades (shrinks) while something touching it is destroyed in the same frame (a
// box resting on it, a shell that hits it, an explosion's trigger around it): the resized body's
// contacts are forgotten without reading through the destroyed body, whose contact may still be
// listed (a read of freed memory before; the sanitizer build sees it). The fading body keeps
// resting where it is.
enum class DestroyedBeside { RestingBox, FastShell, Trigger };

// Runs the one test below for each kind of neighbour, since a resting contact, a hit at speed and
// a trigger overlap reach the body's contact list in different ways.
class PhysicsWorldDestroyedBesideTest : public PhysicsContext,
                                       public ::testing::WithParamInterface<DestroyedBeside> {
protected:
    // The i-th object that touches the body and is destroyed.
    GameObject& make(int i) {
        const std::string n = std::to_string(i);
        switch (GetParam()) {
        case DestroyedBeside::RestingBox:
            // In the first round its bottom is at 1.13 - 0.125 = 1.005, just above the body's top
            // at 1, so it lands within the 0.1 s allowed.
            return box("above" + n, {0.0f, 1.13f, 0.0f}, glm::vec3(0.25f));
        case DestroyedBeside::FastShell: {
            GameObject& shell = sphere("shell" + n, {-3.0f, 0.5f, 0.0f}, 0.1f, 0.5f);
            // The gap from the shell's front at x -2.9 to the body's face at -0.5 is 2.4 units,
            // covered in 0.06 s at this speed. The hit therefore falls inside the 0.1 s before the
            // shell is destroyed.
            shell.getBehaviour<Rigidbody>()->setVelocity({40.0f, 0.0f, 0.0f});
            return shell;
        }
        case DestroyedBeside::Trigger:
            break;
        }
        // The trigger has no body of its own. It still pairs with the body under test, because one
        // side with a Rigidbody is enough.
        GameObject& blast = scene().createObject("blast" + n);
        blast.transform().setPosition({0.0f, 0.5f, 0.0f});
        engine::ColliderDef d;
        d.shape = ColliderShape::Sphere;
        d.radius = 1.0f;
        d.isTrigger = true;
        blast.addBehaviour<Collider>(d);
        return blast;
    }
};

TEST_P(PhysicsWorldDestroyedBesideTest, ABodyDestroyedWhileTheOneItTouchesShrinksLeavesTheResizeSound) {
    floor();
    // Heavy: the shells bounce off it rather than knock it away.
    auto& under = box("under", {0.0f, 0.5f, 0.0f}, glm::vec3(1.0f), 100.0f);
    // Lets the body settle and be taken into Bullet, so that the counter read next is a baseline
    // for the shrinking alone.
    simulate(1.0);
    const long long rescales = world().rescaleCount();
    float scale = 1.0f;
    for (int i = 0; i < 6; ++i) {
        GameObject& gone = make(i);
        simulate(0.1); // it meets the body
        scale *= 0.97f;
        // The order matters: the new scale is pending when the neighbour goes, and no step runs in
        // between. The resize then happens with a contact on record whose other side no longer
        // exists.
        under.transform().setLocalScale(glm::vec3(scale));
        scene().destroyImmediate(gone);
        simulate(1.0 / 60.0);
    }
    simulate(1.0);
    EXPECT_GT(world().rescaleCount(), rescales) << "resized in place, not rebuilt";
    // Six rounds leave a scale of 0.97^6, about 0.83, so the centre comes to rest near 0.42.
    EXPECT_NEAR(under.transform().position().y, 0.5f * scale, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(Touching, PhysicsWorldDestroyedBesideTest,
                         ::testing::Values(DestroyedBeside::RestingBox, DestroyedBeside::FastShell,
                                           DestroyedBeside::Trigger),
                         [](const ::testing::TestParamInfo<DestroyedBeside>& info) {
                             switch (info.param) {
                             case DestroyedBeside::RestingBox:
                                 return std::string("RestingBox");
                             case DestroyedBeside::FastShell:
                                 return std::string("FastShell");
                             case DestroyedBeside::Trigger:
                                 break;
                             }
                             return std::string("Trigger");
                         });

// A body whose object shrinks frame after frame (a fading goal): its shapes are resized where
// the body stands instead of the body being taken out of Bullet's world and added back, and it
// keeps colliding at its new size.
struct ShrinkCase {
    // It ends up in the generated test name, where GoogleTest accepts letters, digits and
    // underscores, so no spaces.
    const char* name;
    bool compound;  // two child boxes under the body's object, else one box on it
    float restHalf; // half height of the body at scale 1, for where it rests
    float topX;     // x of a collider's top at scale 1
};

// Runs the shrinking test for a box on the body's own object and for a compound, whose child
// shapes need both a new size and a new offset from the body.
class PhysicsWorldShrinkTest : public PhysicsContext, public ::testing::WithParamInterface<ShrinkCase> {
protected:
    // The body, resting on the floor.
    GameObject& makeBody() {
        if (!GetParam().compound)
            return box("body", {0.0f, 0.5f, 0.0f});
        auto& root = scene().createObject("body");
        root.transform().setPosition({0.0f, 0.25f, 0.0f});
        root.addBehaviour<Rigidbody>();
        // The children have mass 0 and so add colliders to the root's body. They sit at the root's
        // height, which makes the body's half height 0.25.
        box("left", {-0.5f, 0.25f, 0.0f}, glm::vec3(0.5f), 0.0f, &root);
        box("right", {0.5f, 0.25f, 0.0f}, glm::vec3(0.5f), 0.0f, &root);
        return root;
    }
};

TEST_P(PhysicsWorldShrinkTest, AShrinkingBodyKeepsItsBulletObjectAndKeepsColliding) {
    floor();
    GameObject& body = makeBody();
    record(body);
    simulate(0.5);
    // Baselines taken after settling: building the body for the first time must not count as a
    // rebuild caused by shrinking.
    const size_t objects = world().objectCount();
    const long long rebuilds = world().rebuildCount();

    // 40 frames of shrinking by 3 % each, about the pace of a two-second fade.
    float scale = 1.0f;
    for (int i = 0; i < 40; ++i) {
        // After 40 rounds the scale is 0.97^40, about 0.3, so the single box ends about 0.3 high
        // with its centre near 0.15.
        scale *= 0.97f;
        body.transform().setLocalScale(glm::vec3(scale));
        simulate(1.0 / 60.0);
    }
    EXPECT_EQ(world().rebuildCount(), rebuilds) << "the shrinking body was taken out and added back";
    // The 40 frames last about 0.67 s, which holds some 33 steps of 0.02 s. The bound is therefore
    // below the number of frames, as some frames pass without a step.
    EXPECT_GE(world().rescaleCount(), 30);
    EXPECT_EQ(world().objectCount(), objects);

    // Resizing drops the old contact points, but the pair never parted as far as the game is
    // concerned, so no second start may be reported.
    EXPECT_EQ(journalCount("body>floor"), 1) << ::testing::PrintToString(journal);
    // It came down with its bottom and rests on the floor at its new size.
    simulate(1.0);
    EXPECT_NEAR(body.transform().position().y, GetParam().restHalf * scale, 0.02f);
    // The scale on the root also pulls the children inwards, so the ray has to follow: for the
    // compound, x 0.5 becomes about 0.15.
    const float x = GetParam().topX * scale;
    auto top = world().raycastDown({x, 5.0f, 0.0f}, 10.0f);
    ASSERT_TRUE(top);
    // Holds for both cases: the collider is on the body's own object in one and on a child in the
    // other, and both lead to the same body.
    EXPECT_EQ(top->collider->attachedRigidbody(), body.getBehaviour<Rigidbody>());
    EXPECT_NEAR(top->point.y, 2.0f * GetParam().restHalf * scale, 0.02f);

    // A ball dropped on it meets it, once, and stays on it.
    auto& ball = sphere("ball", {x, 1.0f, 0.0f}, 0.05f, 0.1f);
    record(ball);
    simulate(1.0);
    // The contact names the object with the struck collider, so the expected name comes from the
    // ray hit: the body itself or one of its children.
    EXPECT_EQ(journalCount("ball>" + std::string(top->gameObject->name())), 1)
        << ::testing::PrintToString(journal);
    EXPECT_GT(ball.transform().position().y, 2.0f * GetParam().restHalf * scale);
    EXPECT_EQ(world().rebuildCount(), rebuilds);
}

// The compound's ray and ball are aimed at x 0.5, the middle of its right child, because at x 0
// there is a gap between the two boxes.
INSTANTIATE_TEST_SUITE_P(Shapes, PhysicsWorldShrinkTest,
                         ::testing::Values(ShrinkCase{"OneBox", false, 0.5f, 0.0f},
                                           ShrinkCase{"CompoundOfTwoChildren", true, 0.25f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whichever side of the pair Bullet puts the compound on, the contact names the child that
// was struck.
TEST_F(PhysicsWorldTest, ABallLandingOnACompoundNamesTheChildItStruck) {
    struct Drop {
        const char* child;
        glm::vec3 at;
    };
    const Drop drops[] = {
        {"right", {0.5f, 1.0f, 0.0f}}, {"left", {-0.5f, 1.0f, 0.0f}}, {"middle", {0.0f, 1.0f, 0.5f}}};
    floor();
    // Balls made before the compound and after it: Bullet orders a pair by the age of its
    // sides, so the compound is the first side of some pairs and the second of others.
    std::vector<GameObject*> balls;
    // The height grows by 0.3 with the number of balls made so far, so they hang at 1.0, 1.3 and
    // so on up to 2.5. Balls of both batches aimed at the same child therefore do not overlap.
    auto makeBalls = [&](const std::string& prefix) {
        for (const Drop& d : drops) {
            auto& ball =
                sphere(prefix + d.child, d.at + glm::vec3(0.0f, balls.size() * 0.3f, 0.0f), 0.05f, 0.1f);
            // Gravity stays off until a ball's turn comes, so the drops happen one at a time and
            // the journal can be read for each alone.
            ball.getBehaviour<Rigidbody>()->setUseGravity(false);
            record(ball);
            balls.push_back(&ball);
        }
    };
    makeBalls("older_");
    auto& root = scene().createObject("body");
    root.transform().setPosition({0.0f, 0.25f, 0.0f});
    root.addBehaviour<Rigidbody>();
    box("left", {-0.5f, 0.25f, 0.0f}, glm::vec3(0.5f), 0.0f, &root);
    box("right", {0.5f, 0.25f, 0.0f}, glm::vec3(0.5f), 0.0f, &root);
    box("middle", {0.0f, 0.25f, 0.5f}, glm::vec3(0.5f), 0.0f, &root);
    makeBalls("newer_");
    // The compound settles on the floor while the balls still hover.
    simulate(0.5);
    for (size_t i = 0; i < balls.size(); ++i) {
        journal.clear();
        // By its turn a later ball may have been asleep for a while. Switching gravity on has to
        // wake it.
        balls[i]->getBehaviour<Rigidbody>()->setUseGravity(true);
        // The longest drop, from 2.5 to the child's top at 0.5, takes roughly 0.65 s under gravity
        // of about 9.8, so the last ball lands in time too.
        simulate(1.2);
        // Both batches follow the order of drops, so the index repeats after three: ball 4 is the
        // second of the newer batch and belongs to "left".
        const std::string child = drops[i % 3].child;
        EXPECT_EQ(journalCount(balls[i]->name() + ">" + child), 1)
            << balls[i]->name() << " at " << balls[i]->transform().position().y << " "
            << ::testing::PrintToString(journal);
        // Cleared away so that a ball lying on a child cannot be struck by the next one aimed at
        // it.
        scene().destroy(*balls[i]);
        simulate(0.05);
    }
}

TEST_F(PhysicsWorldTest, ChangingAColliderStillRebuildsTheBody) {
    floor();
    auto& b = box("box", {0.0f, 0.5f, 0.0f});
    simulate(0.3);
    const long long rebuilds = world().rebuildCount();
    ColliderDef d = b.getBehaviour<Collider>()->def();
    d.size = {1.0f, 2.0f, 1.0f};
    // A new definition, unlike a new scale, may change shape or mass properties, so the body is
    // rebuilt once. The taller box starts half a unit deep in the floor and must be lifted out to
    // rest at 1.
    b.getBehaviour<Collider>()->setDef(d);
    simulate(1.0);
    EXPECT_EQ(world().rebuildCount(), rebuilds + 1);
    EXPECT_NEAR(b.transform().position().y, 1.0f, 0.03f);
}

TEST_F(PhysicsWorldTest, RemovingTheRigidbodyLeavesTheObjectToItsParent) {
    floor();
    auto& carrier = scene().createObject("carrier");
    auto& goal = box("goal", {0.0f, 3.0f, 0.0f}, glm::vec3(0.5f), 1.0f, &carrier);
    simulate(0.3);
    float y = goal.transform().position().y;
    EXPECT_LT(y, 2.9f);
    // Destroys the behaviour, not the object. The collider stays and, with no body above it,
    // becomes static.
    scene().destroy(*goal.getBehaviour<Rigidbody>());
    simulate(0.3);
    EXPECT_NEAR(goal.transform().position().y, y, 1e-5f); // no longer falls
    // The goal sits at local x 0, so it must land at exactly the carrier's new x. A leftover body
    // writing its old position back would break this.
    carrier.transform().setPosition({5.0f, 0.0f, 0.0f});
    simulate(0.1);
    EXPECT_NEAR(goal.transform().position().x, 5.0f, 1e-5f);
    auto hit = world().raycastDown({5.0f, 10.0f, 0.0f}, 20.0f);
    ASSERT_TRUE(hit); // its collider is now a static part of the scene
    EXPECT_EQ(hit->gameObject, &goal);
}

TEST_F(PhysicsWorldTest, DisabledColliderLetsBodiesThrough) {
    auto& f = floor();
    f.getBehaviour<Collider>()->setEnabled(false);
    auto& b = box("box", {0.0f, 1.0f, 0.0f});
    simulate(1.0);
    // Free fall for a second takes the box far below the floor. The threshold just has to lie
    // under anything a collision could leave.
    EXPECT_LT(b.transform().position().y, -1.0f);
    f.getBehaviour<Collider>()->setEnabled(true);
    // Asked without a step in between, so the query has to pick up the enabled collider itself.
    EXPECT_TRUE(world().raycastDown({0.0f, 5.0f, 0.0f}, 10.0f, floorMask()));
}

TEST_F(PhysicsWorldTest, FastShellDoesNotPassThroughAThinGoal) {
    world().setGravity({0.0f, 0.0f, 0.0f});
    auto& goal = box("goal", {0.0f, 0.0f, 3.0f}, {1.0f, 1.0f, 0.1f}, 0.0f);
    auto& shell = sphere("shell", {0.0f, 0.0f, 0.0f}, 0.05f, 0.2f);
    record(shell);
    // A step is five times the goal's thickness of 0.1, so testing for overlap at the ends of
    // steps cannot be relied on. The path between them has to be checked.
    shell.getBehaviour<Rigidbody>()->setVelocity({0.0f, 0.0f, 25.0f}); // 0.5 units a step
    simulate(0.5);
    EXPECT_EQ(journalCount("shell>goal"), 1);
    EXPECT_LT(shell.transform().position().z, 3.0f);
    (void)goal;
}

TEST_F(PhysicsWorldTest, TemplateDataBecomesBodyAndColliders) {
    floor();
    auto& o = scene().createObject("fromData");
    o.transform().setPosition({0.0f, 2.0f, 0.0f});
    // The data is plain JSON on the object. The world turns it into behaviours when it next looks
    // at the scene, so none are added here.
    o.data()["rigidbody"] = {{"mass", 2.0}, {"useGravity", true}, {"isKinematic", false}};
    o.data()["colliders"] =
        nlohmann::json::array({{{"type", "box"}, {"size", {1.0, 0.4, 1.0}}, {"center", {0, 0, 0}}}});
    auto& bad = scene().createObject("badData");
    // An unknown type has to end in a log line and not in an exception that would stop the good
    // object from being built.
    bad.data()["colliders"] = nlohmann::json::array({{{"type", "blob"}}});
    simulate(2.0);
    ASSERT_NE(o.getBehaviour<Rigidbody>(), nullptr);
    EXPECT_FLOAT_EQ(o.getBehaviour<Rigidbody>()->mass(), 2.0f);
    // The height of 0.4 from the data gives a resting centre of 0.2, which shows that the size was
    // read and not left at its default.
    EXPECT_NEAR(o.transform().position().y, 0.2f, 0.03f);
    EXPECT_EQ(o.getBehaviours<Collider>().size(), 1u); // read once, not at every step
    EXPECT_TRUE(logged("badData")) << "a malformed collider names its object";
    // Removing the body made from data does not bring it back.
    scene().destroy(*o.getBehaviour<Rigidbody>());
    // The data is still on the object while these steps run, so the world has to remember that it
    // was already read.
    simulate(0.2);
    EXPECT_EQ(o.getBehaviour<Rigidbody>(), nullptr);
}

TEST_F(PhysicsWorldTest, SameSceneGivesTheSamePlacements) {
    // Two separate scenes and worlds built alike, stepped alike, must end bit-identical.
    auto run = [] {
        engine::Time time;
        engine::Scene s(time);
        engine::PhysicsWorld w(s);
        auto& f = s.createObject("floor");
        f.transform().setPosition({0.0f, -0.5f, 0.0f});
        ColliderDef fd;
        fd.size = {20.0f, 1.0f, 20.0f};
        f.addBehaviour<Collider>(fd);
        std::vector<GameObject*> rack;
        for (int i = 0; i < 6; ++i) {
            auto& g = s.createObject("b" + std::to_string(i));
            // The boxes start 0.2 apart and shifted by 0.1 each, so they fall, collide and lean.
            // Many contacts make a dependence on addresses or leftover state likely to show.
            g.transform().setPosition({0.1f * i, 0.5f + 1.2f * i, 0.0f});
            g.addBehaviour<Collider>();
            g.addBehaviour<Rigidbody>();
            rack.push_back(&g);
        }
        // Stepped directly, without the frame loop, so both runs get exactly 100 steps.
        for (int k = 0; k < 100; ++k)
            w.step(0.02);
        std::vector<float> out;
        for (GameObject* g : rack) {
            glm::vec3 p = g->transform().position();
            out.insert(out.end(), {p.x, p.y, p.z});
        }
        return out;
    };
    auto first = run();
    auto second = run();
    // Compared as floats without a tolerance, because a small difference grows quickly in a pile
    // of contacts.
    EXPECT_EQ(first, second);
    // Three floats are stored per box, so index 16 = 5 x 3 + 1 is the y of the sixth. It starts at
    // 0.5 + 1.2 x 5 = 6.5 and would be at 5.5 in a closed stack.
    EXPECT_LT(first[16], 6.0f); // the top box fell onto the others
}

TEST_F(PhysicsWorldTest, ChangesToWhichBehavioursTakePartAreSeenAtTheNextLook) {
    // The world keeps its lists of physics behaviours between steps; each change below must still
    // show at the next sync. Every case starts from: "piece" (a box with its own body) under an
    // empty "carrier", a "crate" body and a static "lid" -- three Bullet objects.
    struct Parts {
        engine::Scene& scene;
        engine::PhysicsWorld& world;
        GameObject& carrier;
        GameObject& piece;
        GameObject& crate;
        GameObject& lid;
    };
    struct Case {
        const char* what;
        // Must return void, since the ASSERT macros used in some entries leave the function they
        // stand in with a plain return.
        std::function<void(Parts&)> change;
        // Counts Bullet objects, static ones included. Losing a Rigidbody can therefore leave the
        // number at 3, and hasBody tells the two states apart.
        size_t objects;
        const char* bodyOf; // an object whose Rigidbody is checked for its Bullet body
        bool hasBody;
    };
    const Case cases[] = {
        {"a destruction request takes the body out at once",
         [](Parts& p) { p.scene.destroy(*p.piece.getBehaviour<Rigidbody>()); }, 3, "piece", false},
        {"a body destroyed hands its collider to the body above",
         [](Parts& p) {
             p.carrier.addBehaviour<Rigidbody>();
             // The sync makes the world store the intermediate state first. Without it the lists
             // would be compared with the end state alone and the hand-over would go untested.
             p.world.sync();
             ASSERT_EQ(p.world.objectCount(), 4u);
             p.scene.destroy(*p.piece.getBehaviour<Rigidbody>());
         },
         3, "carrier", true},
        {"a Rigidbody added to a static collider's object makes it a body",
         [](Parts& p) { p.lid.addBehaviour<Rigidbody>(); }, 3, "lid", true},
        {"a static collider moved under a body joins it", [](Parts& p) { p.lid.setParent(&p.crate); }, 2,
         "crate", true},
        {"a deactivated object's body leaves", [](Parts& p) { p.piece.setActive(false); }, 2, "piece", false},
        {"an object deactivated with its parent leaves", [](Parts& p) { p.carrier.setActive(false); }, 2,
         "piece", false},
        {"an object activated again is a body again",
         [](Parts& p) {
             p.piece.setActive(false);
             // Needed so that the body really leaves before it returns. Off and on again without a
             // look in between would be no change at all.
             p.world.sync();
             ASSERT_EQ(p.world.objectCount(), 2u);
             p.piece.setActive(true);
         },
         3, "piece", true},
        {"a disabled Rigidbody leaves its collider static",
         [](Parts& p) { p.piece.getBehaviour<Rigidbody>()->setEnabled(false); }, 3, "piece", false},
        {"a Rigidbody enabled again is a body again",
         [](Parts& p) {
             p.piece.getBehaviour<Rigidbody>()->setEnabled(false);
             p.world.sync();
             p.piece.getBehaviour<Rigidbody>()->setEnabled(true);
         },
         3, "piece", true},
        {"a disabled collider leaves", [](Parts& p) { p.lid.getBehaviour<Collider>()->setEnabled(false); }, 2,
         "piece", true},
        {"a collider added later to a static object is seen",
         [](Parts& p) {
             ColliderDef d;
             // The sensor is a static trigger on a new object, so it counts as a fourth Bullet
             // object without altering the other three.
             d.isTrigger = true;
             p.scene.createObject("sensor").addBehaviour<Collider>(d);
         },
         4, "crate", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene and world per case, so that one change cannot leak into the next.
        engine::Time time;
        engine::Scene s(time);
        engine::PhysicsWorld w(s);
        // The boxes are placed 5 units apart, so no contact between them interferes with the
        // counts.
        auto boxOn = [&s](const char* name, GameObject* parent, const glm::vec3& pos,
                          bool body) -> GameObject& {
            auto& o = s.createObject(name, parent);
            o.transform().setPosition(pos);
            o.addBehaviour<Collider>();
            if (body)
                o.addBehaviour<Rigidbody>();
            return o;
        };
        auto& carrier = s.createObject("carrier");
        carrier.transform().setPosition({0.0f, 3.0f, 0.0f});
        // The entries of a braced list are evaluated from left to right, so piece, crate and lid
        // are created in the same order in each case.
        Parts p{s,
                w,
                carrier,
                boxOn("piece", &carrier, {0.0f, 3.0f, 0.0f}, true),
                boxOn("crate", nullptr, {5.0f, 3.0f, 0.0f}, true),
                boxOn("lid", nullptr, {-5.0f, 3.0f, 0.0f}, false)};
        // Makes the world build its lists before the change. Otherwise the sync below would be its
        // first look and would find the right state without noticing any change.
        w.step(0.02);
        ASSERT_EQ(w.objectCount(), 3u);
        c.change(p);
        w.sync();
        EXPECT_EQ(w.objectCount(), c.objects);
        // The first Rigidbody of the object, destroyed or not.
        Rigidbody* rb = nullptr;
        // Goes through the object's raw behaviour list, because in some cases the Rigidbody is
        // disabled or about to be destroyed and is still the one to check. The flag passed to the
        // search is there for objects that are inactive by then.
        for (const auto& b : s.findByName(c.bodyOf, true)->behaviours())
            if (!rb)
                rb = dynamic_cast<Rigidbody*>(b.get());
        ASSERT_NE(rb, nullptr);
        EXPECT_EQ(rb->hasBody(), c.hasBody);
        w.step(0.02); // and steps on from there
    }
}

TEST_F(PhysicsWorldTest, TemplateDataOfObjectsMadeLaterIsRead) {
    floor();
    // The scene has been looked through once before objects with data appear, so an import done
    // just at the first step would miss them.
    simulate(0.1);
    auto withData = [this](const std::string& name, float x) -> GameObject& {
        auto& o = scene().createObject(name);
        o.transform().setPosition({x, 1.0f, 0.0f});
        o.data()["rigidbody"] = {{"mass", 1.0}};
        o.data()["colliders"] = nlohmann::json::array({{{"type", "sphere"}, {"radius", 0.25}}});
        return o;
    };
    auto& first = withData("first", 0.0f);
    simulate(0.1);
    ASSERT_NE(first.getBehaviour<Rigidbody>(), nullptr);
    // Objects made after it, one without data among them, and one made after an imported object
    // has gone (its memory may be reused).
    scene().createObject("plain");
    auto& second = withData("second", 2.0f);
    scene().destroy(first);
    // Carries out the destruction before the third object is created, which is what makes reuse of
    // the freed memory possible. A record of imported objects kept by address alone would then
    // skip the third.
    simulate(0.1);
    auto& third = withData("third", -2.0f);
    simulate(2.0);
    for (GameObject* o : {&second, &third}) {
        ASSERT_NE(o->getBehaviour<Rigidbody>(), nullptr) << o->name();
        // One collider each: neither skipped nor read twice while the objects around them came and
        // went.
        EXPECT_EQ(o->getBehaviours<Collider>().size(), 1u) << o->name();
        EXPECT_NEAR(o->transform().position().y, 0.25f, 0.03f) << o->name();
    }
}

} // namespace

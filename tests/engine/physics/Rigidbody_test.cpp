/*
 * Drives Rigidbody through the PhysicsContext fixture in a world without gravity, so what moves a
 * body is what the test asked for. A body comes into being only when the simulation steps. A test
 * therefore calls simulate before it acts on a live body, or acts first to check that early
 * settings are kept. Results are read from the velocity right after a push, or from the transform
 * after enough simulated time. The loading test needs no world and works on bare Rigidbody
 * objects.
 */
#include "support/PhysicsContext.h"

#include <gtest/gtest.h>

namespace {

using engine::ForceMode;
using engine::Rigidbody;
using testsupport::PhysicsContext;

class RigidbodyTest : public PhysicsContext {
protected:
    void SetUp() override {
        PhysicsContext::SetUp();
        // The base set-up runs before this, since world() is used here. A test that wants gravity
        // sets its own afterwards.
        world().setGravity({0.0f, 0.0f, 0.0f});
    }
};

// Linear falloff: impulse = force x (1 - d / radius), none at or beyond the radius.
TEST_F(RigidbodyTest, ExplosionFallsOffLinearlyWithDistance) {
    struct Case {
        glm::vec3 pos;
        glm::vec3 expectedVelocity; // force 4, radius 2, mass 2
    };
    // At 0.5 from the centre the impulse is 4 x (1 - 0.5 / 2) = 3, and mass 2 turns it into a
    // speed of 1.5. At 1.9 it is 4 x 0.05 = 0.2, so 0.1.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}}, // at the centre: straight up, full force
        {{0.5f, 0.0f, 0.0f}, {1.5f, 0.0f, 0.0f}}, {{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, -1.0f}},
        {{0.0f, 1.9f, 0.0f}, {0.0f, 0.1f, 0.0f}}, {{2.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}, // at the radius
        {{3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        auto& o = box("b", c.pos, glm::vec3(0.1f), 2.0f);
        auto* rb = o.getBehaviour<Rigidbody>();
        // One short step creates the body that the push below acts on.
        simulate(0.02);
        ASSERT_TRUE(rb->hasBody());
        rb->addExplosionForce(4.0f, {0.0f, 0.0f, 0.0f}, 2.0f);
        glm::vec3 v = rb->velocity();
        EXPECT_NEAR(v.x, c.expectedVelocity.x, 1e-4f) << c.pos.x << "," << c.pos.y << "," << c.pos.z;
        EXPECT_NEAR(v.y, c.expectedVelocity.y, 1e-4f);
        EXPECT_NEAR(v.z, c.expectedVelocity.z, 1e-4f);
        // Removed at once, so that the next case's box meets nothing left over from this one.
        scene().destroyImmediate(o);
    }
}

TEST_F(RigidbodyTest, UpwardsModifierLiftsThePush) {
    auto& o = box("b", {1.0f, 0.0f, 0.0f}, glm::vec3(0.1f), 1.0f);
    simulate(0.02);
    o.getBehaviour<Rigidbody>()->addExplosionForce(2.0f, {0.0f, 0.0f, 0.0f}, 2.0f, 1.0f);
    glm::vec3 v = o.getBehaviour<Rigidbody>()->velocity();
    EXPECT_GT(v.y, 0.0f);
    // The strength is 2 x (1 - 1 / 2) = 1, with the distance taken from the real centre. Measured
    // from the lowered point it would be about 0.59, so the modifier changes the direction only.
    EXPECT_NEAR(glm::length(v), 1.0f, 1e-4f);
    EXPECT_NEAR(v.x, v.y, 1e-4f); // from (0, -1, 0) to (1, 0, 0)
}

TEST_F(RigidbodyTest, SettingsMadeBeforeTheBodyExistsAreApplied) {
    auto& o = box("b", {0.0f, 0.0f, 0.0f}, glm::vec3(0.5f), 2.0f);
    auto* rb = o.getBehaviour<Rigidbody>();
    ASSERT_FALSE(rb->hasBody());
    rb->setVelocity({1.0f, 0.0f, 0.0f});
    rb->addForce({0.0f, 4.0f, 0.0f}, ForceMode::Impulse);        // +2 on y at mass 2
    rb->addForce({0.0f, 0.0f, 3.0f}, ForceMode::VelocityChange); // +3 on z whatever the mass
    // The velocity is now (1, 4 / 2, 3), so one second of travel gives the positions below.
    simulate(1.0);
    EXPECT_NEAR(o.transform().position().x, 1.0f, 0.05f);
    EXPECT_NEAR(o.transform().position().y, 2.0f, 0.05f);
    EXPECT_NEAR(o.transform().position().z, 3.0f, 0.1f);
}

TEST_F(RigidbodyTest, MassChangesHowMuchAnImpulseMoves) {
    auto& o = box("b", {0.0f, 0.0f, 0.0f}, glm::vec3(0.5f), 1.0f);
    auto* rb = o.getBehaviour<Rigidbody>();
    simulate(0.02);
    rb->setMass(4.0f);
    rb->setMass(-1.0f); // refused
    EXPECT_FLOAT_EQ(rb->mass(), 4.0f);
    EXPECT_TRUE(logged("mass -1 refused"));
    simulate(0.02);
    // Without a mode the force acts as an impulse: 8 / 4 = 2, readable without another step. The
    // old mass would give 8.
    rb->addForce({8.0f, 0.0f, 0.0f});
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);
}

TEST_F(RigidbodyTest, VelocityOutlivesRemovalAndReturnOfTheBody) {
    auto& o = box("b", {0.0f, 0.0f, 0.0f}, glm::vec3(0.5f), 1.0f);
    auto* rb = o.getBehaviour<Rigidbody>();
    rb->setVelocity({0.0f, 0.0f, 2.0f});
    simulate(0.5);
    // Disabling takes the body away by the end of the next simulate, yet the velocity must stay
    // readable and be given to the new body.
    rb->setEnabled(false);
    simulate(0.5);
    EXPECT_FALSE(rb->hasBody());
    float z = o.transform().position().z;
    EXPECT_NEAR(rb->velocity().z, 2.0f, 1e-4f);
    rb->setEnabled(true);
    simulate(0.5);
    // Half a second at speed 2 adds 1 to where the body stopped.
    EXPECT_NEAR(o.transform().position().z, z + 1.0f, 0.06f);
}

TEST_F(RigidbodyTest, LoadReadsAndChecksItsMembers) {
    Rigidbody rb;
    EXPECT_TRUE(
        rb.loadProps({{"mass", 3}, {"useGravity", false}, {"isKinematic", true}, {"velocity", {1, 2, 3}}})
            .empty());
    EXPECT_FLOAT_EQ(rb.mass(), 3.0f);
    EXPECT_FALSE(rb.useGravity());
    EXPECT_TRUE(rb.isKinematic());
    EXPECT_EQ(rb.velocity(), glm::vec3(1, 2, 3));
    const nlohmann::json bad[] = {
        {{"mass", 0}}, {{"mass", "heavy"}}, {{"useGravity", 1}}, {{"velocity", {1, 2}}}};
    // Each object has one bad member, so exactly one problem is due, and it must name that member
    // as "/key".
    for (const auto& j : bad) {
        Rigidbody r;
        const std::vector<std::string> problems = r.loadProps(j);
        ASSERT_EQ(problems.size(), 1u) << j.dump();
        EXPECT_NE(problems[0].find("/" + j.items().begin().key()), std::string::npos) << problems[0];
        // The malformed member keeps its value.
        EXPECT_FLOAT_EQ(r.mass(), Rigidbody().mass()) << j.dump();
        EXPECT_TRUE(r.useGravity()) << j.dump();
        EXPECT_EQ(r.velocity(), glm::vec3(0.0f)) << j.dump();
    }
}

TEST_F(RigidbodyTest, BodyWithoutCollidersStillMoves) {
    world().setGravity({0.0f, -2.0f, 0.0f});
    auto& o = scene().createObject("bare");
    o.addBehaviour<Rigidbody>();
    simulate(1.0);
    // Falling from rest for one second at 2 covers 2 x 1 / 2 = 1. The tolerance leaves room for
    // stepwise integration.
    EXPECT_NEAR(o.transform().position().y, -1.0f, 0.06f);
}

} // namespace

/*
 * Ties pairs of boxes together with a fixed joint and steps the simulation to see that they move
 * as one while the joint exists and separately once it is gone. The joint goes either by being
 * destroyed itself or by losing its connected body. The world's joint count is read after a
 * simulated stretch, not straight after the change.
 */
#include "support/PhysicsContext.h"

#include "engine/physics/FixedJoint.h"

#include <gtest/gtest.h>

namespace {

using engine::FixedJoint;
using engine::Rigidbody;
using testsupport::PhysicsContext;

class FixedJointTest : public PhysicsContext {};

TEST_F(FixedJointTest, HoldsTheBodiesTogetherUntilDestroyed) {
    floor();
    auto& anchor = box("anchor", {0.0f, 3.0f, 0.0f}, glm::vec3(0.5f));
    // A kinematic body is not moved by gravity, so the anchor can carry the other box and stays at
    // height 3 after the joint has gone.
    anchor.getBehaviour<Rigidbody>()->setKinematic(true);
    auto& hanging = box("hanging", {1.0f, 3.0f, 0.0f}, glm::vec3(0.5f));
    auto& joint = anchor.addBehaviour<FixedJoint>();
    joint.setConnectedBody(hanging.getBehaviour<Rigidbody>());
    simulate(2.0);
    EXPECT_EQ(world().jointCount(), 1u);
    EXPECT_NEAR(hanging.transform().position().y, 3.0f, 0.05f);
    EXPECT_NEAR(hanging.transform().position().x, 1.0f, 0.05f);

    scene().destroy(joint);
    simulate(2.0);
    EXPECT_EQ(world().jointCount(), 0u);
    // The freed box comes to rest on the floor with its centre at half its size, 0.5 / 2 = 0.25.
    EXPECT_NEAR(hanging.transform().position().y, 0.25f, 0.05f);
    EXPECT_NEAR(anchor.transform().position().y, 3.0f, 1e-4f);
}

TEST_F(FixedJointTest, TwoFlyingPartsStayTogetherAndSplitWhenTheJointGoes) {
    // Without gravity, a box that nobody pushes moves only if the joint pulls it.
    world().setGravity({0.0f, 0.0f, 0.0f});
    auto& root = scene().createObject("shell");
    auto& one = box("1", {0.0f, 0.0f, 0.0f}, glm::vec3(0.2f), 1.0f, &root);
    auto& two = box("2", {0.3f, 0.0f, 0.0f}, glm::vec3(0.2f), 1.0f, &root);
    one.addBehaviour<FixedJoint>().setConnectedBody(two.getBehaviour<Rigidbody>());
    simulate(0.05);
    one.getBehaviour<Rigidbody>()->setVelocity({0.0f, 0.0f, 4.0f}); // only one part pushed
    simulate(0.5);
    EXPECT_NEAR(glm::distance(one.transform().position(), two.transform().position()), 0.3f, 0.02f);
    EXPECT_GT(two.transform().position().z, 0.5f); // dragged along

    scene().destroyImmediate(*one.getBehaviour<FixedJoint>());
    one.getBehaviour<Rigidbody>()->setVelocity({-2.0f, 0.0f, 0.0f});
    simulate(0.5);
    // At 2 units per second for 0.5 s the first box covers 1.0 by itself, which the joint would
    // not have allowed.
    EXPECT_GT(glm::distance(one.transform().position(), two.transform().position()), 0.9f);
}

TEST_F(FixedJointTest, BreaksWhenTheConnectedBodyGoes) {
    auto& a = box("a", {0.0f, 3.0f, 0.0f}, glm::vec3(0.5f));
    a.getBehaviour<Rigidbody>()->setKinematic(true);
    auto& b = box("b", {1.0f, 3.0f, 0.0f}, glm::vec3(0.5f));
    auto& joint = a.addBehaviour<FixedJoint>();
    joint.setConnectedBody(b.getBehaviour<Rigidbody>());
    simulate(0.1);
    ASSERT_EQ(world().jointCount(), 1u);
    scene().destroyImmediate(b);
    // The joint must forget the body as soon as it is destroyed, before the next step, or it would
    // keep a dangling pointer.
    EXPECT_EQ(joint.connectedBody(), nullptr);
    simulate(0.1);
    EXPECT_EQ(world().jointCount(), 0u);
    EXPECT_EQ(world().objectCount(), 1u);
}

} // namespace

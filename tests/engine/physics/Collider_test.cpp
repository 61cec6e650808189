/*
 * Checks colliders from two sides: rays cast into a physics world find where each shape's surface
 * lies, and JSON members loaded into a collider with no object show what is accepted. Loading is
 * all or nothing, with the problems returned as a list that is empty on success. The last test
 * changes a collider already in the world and looks for the effect with rays.
 */
#include "support/PhysicsContext.h"

#include "engine/scene/Layers.h"

#include <gtest/gtest.h>

namespace {

using engine::Collider;
using engine::ColliderDef;
using engine::ColliderShape;
using testsupport::PhysicsContext;

class ColliderTest : public PhysicsContext {};

// Each shape, static at the origin: rays from above and from the side find its surface where its
// dimensions put it.
TEST_F(ColliderTest, EveryShapeHasItsSize) {
    struct Case {
        const char* name;
        ColliderDef def;
        float top;  // highest point
        float side; // extent along +X at height 0 (apex shapes: at the middle)
    };
    ColliderDef box;
    box.shape = ColliderShape::Box;
    box.size = {1.0f, 0.4f, 0.6f};
    ColliderDef ball;
    ball.shape = ColliderShape::Sphere;
    ball.radius = 0.3f;
    ColliderDef capsule;
    capsule.shape = ColliderShape::Capsule;
    capsule.radius = 0.25f;
    // The height includes the round caps: the top lies at 1.5 / 2 = 0.75, not a radius higher.
    capsule.height = 1.5f;
    ColliderDef cylinder;
    cylinder.shape = ColliderShape::Cylinder;
    cylinder.radius = 0.4f;
    cylinder.height = 1.0f;
    // The cone is centred at half its height, so the apex is at 0.5, and the side ray meets it
    // halfway up, where the radius is 0.5 / 2 = 0.25.
    ColliderDef cone;
    cone.shape = ColliderShape::Cone;
    cone.radius = 0.5f;
    cone.height = 1.0f;
    ColliderDef hull;
    hull.shape = ColliderShape::Convex;
    hull.points = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.0f, -0.5f, 0.5f}, {0.0f, 0.7f, 0.0f}};
    ColliderDef offset = box;
    offset.center = {0.0f, 1.0f, 0.0f};
    const Case cases[] = {
        {"box", box, 0.2f, 0.5f},
        {"sphere", ball, 0.3f, 0.3f},
        {"capsule", capsule, 0.75f, 0.25f},
        {"cylinder", cylinder, 0.5f, 0.4f},
        {"cone", cone, 0.5f, 0.25f},
        {"convex", hull, 0.7f, 0.0f},
        {"centred box", offset, 1.2f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& o = scene().createObject(c.name);
        o.addBehaviour<Collider>(c.def);
        auto down = world().raycastDown({0.0f, 5.0f, 0.0f}, 10.0f);
        ASSERT_TRUE(down);
        EXPECT_NEAR(down->point.y, c.top, 0.01f);
        // Zero or less skips the side ray. The offset box is centred at height 1 and spans 0.8 to
        // 1.2, so a ray at height 0 would pass below it.
        if (c.side > 0.0f) {
            auto in = world().raycast({5.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 10.0f);
            ASSERT_TRUE(in);
            EXPECT_NEAR(in->point.x, c.side, 0.01f);
        }
        // Removed at once, because the next shape stands at the same place and its rays could hit
        // this one instead.
        scene().destroyImmediate(o);
    }
}

TEST_F(ColliderTest, LoadReadsEveryMember) {
    Collider c;
    EXPECT_TRUE(c.loadProps({{"type", "convex"},
                             {"center", {0, 1, 2}},
                             {"points", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}},
                             {"isTrigger", true}})
                    .empty());
    EXPECT_EQ(c.def().shape, ColliderShape::Convex);
    EXPECT_EQ(c.def().center, glm::vec3(0, 1, 2));
    EXPECT_EQ(c.def().points.size(), 4u);
    EXPECT_TRUE(c.isTrigger());
    Collider d;
    EXPECT_TRUE(
        d.loadProps({{"type", "capsule"}, {"radius", 0.2}, {"height", 0.9}, {"enabled", false}}).empty());
    EXPECT_FLOAT_EQ(d.def().radius, 0.2f);
    EXPECT_FLOAT_EQ(d.def().height, 0.9f);
    EXPECT_FALSE(d.enabled());
    EXPECT_FALSE(d.isTrigger());
}

TEST_F(ColliderTest, LoadRefusesMalformedMembers) {
    const nlohmann::json bad[] = {
        {{"type", "blob"}},     {{"type", 3}},
        {{"size", {1, 2}}},     {{"size", {1, 0, 1}}},
        {{"radius", -1}},       {{"height", "tall"}},
        {{"center", "middle"}}, {{"type", "convex"}, {"points", {{0, 0, 0}, {1, 0, 0}}}},
        {{"isTrigger", "yes"}},
    };
    for (const auto& j : bad) {
        // A good member beside the bad one is not taken either: the collider stays as it was.
        nlohmann::json withGood = j;
        // Adds a valid centre, unless the centre is the bad member itself, which must then stay
        // bad.
        withGood["center"] = withGood.contains("center") ? withGood["center"] : nlohmann::json{5, 5, 5};
        Collider c;
        const ColliderDef before = c.def();
        const std::vector<std::string> problems = c.loadProps(withGood);
        // Exactly one problem, so the valid member beside it is not reported. The check below uses
        // the first key of the JSON object, and the library sorts keys: for the convex case that
        // is "points", the bad member, and not "type".
        ASSERT_EQ(problems.size(), 1u) << j.dump();
        // The problem names the member it is about.
        EXPECT_NE(problems[0].find("/" + j.items().begin().key()), std::string::npos) << problems[0];
        EXPECT_EQ(c.def().shape, before.shape) << j.dump();
        EXPECT_EQ(c.def().center, before.center) << j.dump();
        EXPECT_FALSE(c.isTrigger()) << j.dump();
    }
}

TEST_F(ColliderTest, SwitchingTriggerRebuildsTheBodyPart) {
    floor();
    auto& b = box("box", {0.0f, 0.5f, 0.0f}, glm::vec3(1.0f), 0.0f);
    auto* c = b.getBehaviour<Collider>();
    unsigned v = c->version();
    c->setIsTrigger(true);
    // Only growth is required, so the test does not depend on how far one change moves the
    // version.
    EXPECT_GT(c->version(), v);
    // The mask admits every layer but 8. The floor lies under the box, so it has to be in that
    // layer; otherwise the ray would go through the trigger and hit the floor.
    EXPECT_FALSE(world().raycastDown({0.0f, 5.0f, 0.0f}, 10.0f, ~0u & ~engine::Layers::mask(8)));
    c->setIsTrigger(false);
    EXPECT_TRUE(world().raycastDown({0.0f, 5.0f, 0.0f}, 10.0f, ~0u & ~engine::Layers::mask(8)));
}

} // namespace

// The screen bounds of a rack's goals: worked out by hand for a camera at the origin looking
// down +Z with a 90-degree view on a square screen, where a point (x, y, z) shows at
// x / z, y / z of the half screen from the middle.
#include "game/autoplay/RackFraming.h"

#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Tankorb::RackFraming;

struct Piece {
    std::string tag;
    engine::ColliderShape shape;
    glm::vec3 at;
    glm::vec3 size; // box: extents; round shapes: (radius, height, -)
    float yaw = 0.0f;
    bool underChild = false; // one level deeper, under a plain child of the rack
};

struct FramingCase {
    const char* name;
    std::vector<Piece> pieces;
    bool measured;
    RackFraming::Bounds expected;
};

void PrintTo(const FramingCase& c, std::ostream* os) {
    *os << c.name;
}

class RackFramingTest : public testsupport::EngineFixture, public ::testing::WithParamInterface<FramingCase> {};

TEST_P(RackFramingTest, BoundsOfTheGoalsOnTheScreen) {
    const FramingCase& c = GetParam();
    engine::GameObject& rack = scene().createObject("jiazi");
    engine::GameObject& group = scene().createObject("group", &rack);
    for (const Piece& p : c.pieces) {
        engine::GameObject& o = scene().createObject(p.tag, p.underChild ? &group : &rack);
        o.setTag(p.tag);
        o.transform().setPosition(p.at);
        o.transform().setLocalEulerAngles({0.0f, p.yaw, 0.0f});
        engine::ColliderDef def;
        def.shape = p.shape;
        def.size = p.size;
        def.radius = p.size.x;
        def.height = p.size.y;
        o.addBehaviour<engine::Collider>(def);
    }
    engine::Camera camera;
    camera.viewport = {100.0f, 100.0f};
    camera.fieldOfView = 90.0f;
    const auto b = RackFraming::Measure(rack, camera);
    ASSERT_EQ(b.has_value(), c.measured);
    if (!b)
        return;
    EXPECT_NEAR(b->left, c.expected.left, 1e-4f);
    EXPECT_NEAR(b->top, c.expected.top, 1e-4f);
    EXPECT_NEAR(b->right, c.expected.right, 1e-4f);
    EXPECT_NEAR(b->bottom, c.expected.bottom, 1e-4f);
}

constexpr auto Box = engine::ColliderShape::Box;
constexpr auto Cylinder = engine::ColliderShape::Cylinder;
// A 2-unit cube centred 10 ahead: its near face at z = 9 spans 1/9 of the half screen each way.
constexpr float kNear = 0.5f - 0.5f / 9.0f, kFar = 0.5f + 0.5f / 9.0f;

INSTANTIATE_TEST_SUITE_P(
    Racks, RackFramingTest,
    ::testing::Values(
        FramingCase{"OneCubeAhead", {{"kwib_goal_wood", Box, {0, 0, 10}, {2, 2, 2}}}, true, {kNear, kNear, kFar, kFar}},
        // Only goals count: the platform under it and an obstacle beside it are left out.
        FramingCase{"PlatformsAndObstaclesLeftOut",
                    {{"kwib_goal_glass", Box, {0, 0, 10}, {2, 2, 2}},
                     {"Untagged", Box, {0, -3, 10}, {8, 2, 2}},
                     {"kwib_obstacle", Box, {5, 0, 10}, {1, 1, 1}}},
                    true,
                    {kNear, kNear, kFar, kFar}},
        // Two goals, the second up and to the right under a child of the rack: the bounds take
        // both; the top comes from the upper goal (screen fractions count from the top).
        FramingCase{"GoalsDeeperInTheTree",
                    {{"kwib_goal_wood", Box, {0, 0, 10}, {2, 2, 2}},
                     {"kwib_goal_stone", Box, {4, 3, 9}, {2, 2, 2}, 0.0f, true}},
                    true,
                    {kNear, 0.5f - 0.5f * 4.0f / 8.0f, 0.5f + 0.5f * 5.0f / 8.0f, kFar}},
        // A cylinder counts as its enclosing box.
        FramingCase{"RoundGoalAsItsBox", {{"kwib_goal_bomb", Cylinder, {0, 0, 10}, {1, 2, 0}}}, true, {kNear, kNear, kFar, kFar}},
        // Turned by 45 degrees: the side edges stand sqrt 2 out at z = 10, the front edge comes
        // forward to z = 10 - sqrt 2 and sets the height.
        FramingCase{"TurnedGoalReachesFurther",
                    {{"kwib_goal_wood", Box, {0, 0, 10}, {2, 2, 2}, 45.0f}},
                    true,
                    {0.5f - 0.5f * 1.41421f / 10.0f, 0.5f - 0.5f / 8.58579f, 0.5f + 0.5f * 1.41421f / 10.0f,
                     0.5f + 0.5f / 8.58579f}},
        FramingCase{"NoGoal", {{"Untagged", Box, {0, 0, 10}, {2, 2, 2}}}, false, {}},
        FramingCase{"GoalBehindTheCamera", {{"kwib_goal_wood", Box, {0, 0, -10}, {2, 2, 2}}}, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

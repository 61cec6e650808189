// Transform: Euler composition (z, then x, then y; left-handed, degrees), round trips between
// Euler angles and rotations, world/local conversions through a parent chain, lookAt.
#include "support/EngineFixture.h"

#include "engine/scene/Transform.h"

#include <glm/gtc/epsilon.hpp>

using engine::Transform;

namespace {

class TransformTest : public testsupport::EngineFixture {};

::testing::AssertionResult near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    if (glm::all(glm::epsilonEqual(a, b, eps)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") != (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

TEST_F(TransformTest, EulerAnglesTurnTheAxesAsALeftHandedEngineDoes) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 input;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},  // yaw right: forward turns to +X
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}}, // pitch down: forward turns to -Y
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},  // roll: right turns to up
        // z first, then x, then y: right -> up (z) -> forward (x 90) -> right (y 90)
        {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
        {{90, 90, 90}, {0, 0, 1}, {0, -1, 0}},
        {{0, 180, 0}, {0, 0, 1}, {0, 0, -1}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(near(Transform::fromEuler(c.euler) * c.input, c.expected))
            << "euler (" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")";
}

TEST_F(TransformTest, EulerRoundTripsIntoZeroTo360) {
    const glm::vec3 cases[] = {{10, 20, 30}, {350, 5, 270}, {45, 300, 0}, {0, 0, 0}, {80, 170, 190}};
    for (const glm::vec3& e : cases) {
        glm::vec3 back = Transform::toEuler(Transform::fromEuler(e));
        EXPECT_TRUE(near(back, e, 1e-2f));
    }
    // Negative and large inputs come back wrapped into [0, 360).
    EXPECT_TRUE(near(Transform::toEuler(Transform::fromEuler({-10, 370, 0})), {350, 10, 0}, 1e-2f));
    // Gimbal lock keeps the rotation itself.
    glm::quat q = Transform::fromEuler({90, 30, 20});
    glm::quat back = Transform::fromEuler(Transform::toEuler(q));
    EXPECT_TRUE(near(back * glm::vec3(1, 2, 3), q * glm::vec3(1, 2, 3), 1e-3f));
}

TEST_F(TransformTest, WorldAndLocalConversionsThroughAParentChain) {
    auto& a = scene().createObject("a");
    a.transform().setLocalPosition({1, 0, 0});
    a.transform().setLocalEulerAngles({0, 90, 0});
    a.transform().setLocalScale({2, 1, 1});
    auto& b = scene().createObject("b", &a);
    b.transform().setLocalPosition({0, 0, 1});
    Transform& t = b.transform();

    // b's local +Z, turned by a's +90 yaw, is world +X; a's X scale of 2 applies along a's local X.
    EXPECT_TRUE(near(t.position(), {2, 0, 0}));
    EXPECT_TRUE(near(t.forward(), {1, 0, 0}));
    EXPECT_TRUE(near(t.inverseTransformPoint(t.transformPoint({0.5f, 1, 2})), {0.5f, 1, 2}));
    EXPECT_TRUE(near(t.transformDirection({0, 0, 1}), {1, 0, 0}));
    EXPECT_TRUE(near(t.inverseTransformDirection({1, 0, 0}), {0, 0, 1}));
    EXPECT_TRUE(near(t.transformVector({1, 0, 0}), {0, 0, -2}));

    t.setPosition({5, 5, 5});
    EXPECT_TRUE(near(t.position(), {5, 5, 5}));
    t.setEulerAngles({0, 0, 0});
    EXPECT_TRUE(near(t.forward(), {0, 0, 1}));
    EXPECT_TRUE(near(t.localEulerAngles(), {0, 270, 0}, 1e-2f));

    t.translate({0, 0, 1}, engine::Space::Self);
    EXPECT_TRUE(near(t.position(), {5, 5, 6}));
    t.rotate({0, 90, 0}, engine::Space::World);
    EXPECT_TRUE(near(t.forward(), {1, 0, 0}));
}

TEST_F(TransformTest, LookAtPointsForwardAtTheTarget) {
    auto& o = scene().createObject("cam");
    o.transform().setPosition({0, 10, -10});
    o.transform().lookAt({0, 0, 0});
    EXPECT_TRUE(near(o.transform().forward(), glm::normalize(glm::vec3(0, -1, 1))));
    EXPECT_TRUE(near(o.transform().right(), {1, 0, 0}));
    EXPECT_NEAR(o.transform().eulerAngles().x, 45.0f, 1e-3f);
}

TEST_F(TransformTest, RotateAroundTurnsPositionAndRotationAboutAWorldPivot) {
    struct Case {
        const char* what;
        glm::vec3 start;
        glm::vec3 point;
        glm::vec3 axis;
        float degrees;
        glm::vec3 position;
        glm::vec3 forward;
    };
    const Case cases[] = {
        // +90 about +Y turns +Z into +X, as rotate() does.
        {"quarter turn about up", {0, 0, 1}, {0, 0, 0}, {0, 1, 0}, 90, {1, 0, 0}, {1, 0, 0}},
        {"pivot away from the origin", {2, 0, 0}, {1, 0, 0}, {0, 1, 0}, 180, {0, 0, 0}, {0, 0, -1}},
        {"axis length does not matter", {0, 0, 1}, {0, 0, 0}, {0, 5, 0}, 90, {1, 0, 0}, {1, 0, 0}},
        {"about a tilted axis, a full turn", {1, 2, 3}, {0, 1, 0}, {1, 1, 0}, 360, {1, 2, 3}, {0, 0, 1}},
        {"an object on the axis only turns", {0, 3, 0}, {0, 0, 0}, {0, 1, 0}, -90, {0, 3, 0}, {-1, 0, 0}},
        {"a zero axis leaves it alone", {1, 2, 3}, {0, 0, 0}, {0, 0, 0}, 90, {1, 2, 3}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        auto& o = scene().createObject(c.what);
        o.transform().setPosition(c.start);
        o.transform().rotateAround(c.point, c.axis, c.degrees);
        EXPECT_TRUE(near(o.transform().position(), c.position)) << c.what;
        EXPECT_TRUE(near(o.transform().forward(), c.forward)) << c.what;
    }
}

TEST_F(TransformTest, RotateAroundUsesWorldSpaceUnderATurnedScaledParent) {
    auto& parent = scene().createObject("parent");
    parent.transform().setPosition({5, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});
    parent.transform().setLocalScale({2, 2, 2});
    auto& child = scene().createObject("child", &parent);
    child.transform().setPosition({5, 0, 1}); // world

    // World pivot (5, 0, 0), world up: the world offset (0, 0, 1) turns to (1, 0, 0).
    child.transform().rotateAround({5, 0, 0}, {0, 1, 0}, 90);
    EXPECT_TRUE(near(child.transform().position(), {6, 0, 0}));
    // The child carries the parent's yaw, so its forward was world +X; it turns to world -Z.
    EXPECT_TRUE(near(child.transform().forward(), {0, 0, -1}));
    EXPECT_TRUE(near(child.transform().lossyScale(), {2, 2, 2}));
    // Ten steps of 36 degrees make a full turn.
    for (int i = 0; i < 10; ++i)
        child.transform().rotateAround({5, 0, 0}, {0, 1, 0}, 36);
    EXPECT_TRUE(near(child.transform().position(), {6, 0, 0}, 1e-3f));
    EXPECT_TRUE(near(child.transform().forward(), {0, 0, -1}, 1e-3f));
}

} // namespace

// Transform: Euler composition (z, then x, then y; left-handed, degrees), round trips between
// Euler angles and rotations, world/local conversions through a parent chain, lookAt, and the
// cached world placement against one derived from the local values from scratch.
#include "support/EngineFixture.h"

#include "engine/scene/Transform.h"

#include <functional>
#include <glm/gtc/epsilon.hpp>
#include <random>
#include <string>
#include <utility>
#include <vector>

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

// The one-pass setter gives exactly what the two setters give, at the root and under a turned,
// scaled and moved parent chain.
TEST_F(TransformTest, SettingPositionAndRotationTogetherEqualsSettingThemApart) {
    auto& top = scene().createObject("top");
    top.transform().setLocalPosition({1.0f, -2.0f, 0.5f});
    top.transform().setLocalEulerAngles({10.0f, 35.0f, -20.0f});
    top.transform().setLocalScale({2.0f, 0.5f, 1.5f});
    auto& mid = scene().createObject("mid", &top);
    mid.transform().setLocalPosition({0.3f, 0.7f, -1.1f});
    mid.transform().setLocalEulerAngles({-45.0f, 5.0f, 80.0f});
    const glm::vec3 position(0.25f, 3.5f, -7.0f);
    const glm::quat rotation = Transform::fromEuler({33.0f, 271.0f, 12.0f});
    for (engine::GameObject* parent : {static_cast<engine::GameObject*>(nullptr), &top, &mid}) {
        auto& apart = scene().createObject("apart", parent);
        auto& together = scene().createObject("together", parent);
        apart.transform().setPosition(position);
        apart.transform().setRotation(rotation);
        together.transform().setPositionAndRotation(position, rotation);
        const std::string where = parent ? parent->name() : "root";
        EXPECT_EQ(together.transform().localPosition(), apart.transform().localPosition()) << where;
        EXPECT_EQ(together.transform().localRotation(), apart.transform().localRotation()) << where;
        EXPECT_EQ(together.transform().position(), apart.transform().position()) << where;
        EXPECT_TRUE(near(together.transform().position(), position, 1e-4f)) << where;
    }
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

// The world placement derived from the local values up the parent chain, with nothing cached: the
// arithmetic the cache must reproduce exactly.
struct Derived {
    glm::mat4 matrix;
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
};

Derived derive(const engine::GameObject& o) {
    const Transform& t = o.transform();
    if (!o.parent())
        return {t.localMatrix(), t.localPosition(), t.localRotation(), t.localScale()};
    const Derived p = derive(*o.parent());
    return {p.matrix * t.localMatrix(), glm::vec3(p.matrix * glm::vec4(t.localPosition(), 1.0f)),
            glm::normalize(p.rotation * t.localRotation()), p.scale * t.localScale()};
}

::testing::AssertionResult sameAsDerived(const engine::GameObject& o) {
    const Derived d = derive(o);
    const Transform& t = o.transform();
    if (t.position() != d.position || t.rotation() != d.rotation || t.lossyScale() != d.scale ||
        t.localToWorldMatrix() != d.matrix || t.worldToLocalMatrix() != glm::inverse(d.matrix))
        return ::testing::AssertionFailure()
               << o.name() << " reads (" << t.position().x << ", " << t.position().y << ", " << t.position().z
               << "), derived (" << d.position.x << ", " << d.position.y << ", " << d.position.z << ")";
    return ::testing::AssertionSuccess();
}

TEST_F(TransformTest, CachedWorldPlacementFollowsEveryChangeAboveIt) {
    // A tree of objects read after every change, so that most reads come from the cache; each
    // change is drawn from the operations that move an object or its ancestors.
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < 10; ++i)
        objects.push_back(
            &scene().createObject("o" + std::to_string(i), i == 0 ? nullptr : objects[(i - 1) / 2]));
    std::mt19937 rng(7);
    auto pick = [&] { return objects[std::uniform_int_distribution<size_t>(0, objects.size() - 1)(rng)]; };
    auto number = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto vec = [&](float lo, float hi) { return glm::vec3(number(lo, hi), number(lo, hi), number(lo, hi)); };
    const std::vector<std::pair<const char*, std::function<void(engine::GameObject&)>>> operations = {
        {"setLocalPosition", [&](engine::GameObject& o) { o.transform().setLocalPosition(vec(-3, 3)); }},
        {"setLocalEulerAngles",
         [&](engine::GameObject& o) { o.transform().setLocalEulerAngles(vec(0, 360)); }},
        {"setLocalRotation",
         [&](engine::GameObject& o) { o.transform().setLocalRotation(Transform::fromEuler(vec(0, 360))); }},
        {"setLocalScale", [&](engine::GameObject& o) { o.transform().setLocalScale(vec(0.5f, 2)); }},
        {"setPosition", [&](engine::GameObject& o) { o.transform().setPosition(vec(-5, 5)); }},
        {"setRotation",
         [&](engine::GameObject& o) { o.transform().setRotation(Transform::fromEuler(vec(0, 360))); }},
        {"translate", [&](engine::GameObject& o) { o.transform().translate(vec(-1, 1)); }},
        {"rotate self", [&](engine::GameObject& o) { o.transform().rotate(vec(0, 90)); }},
        {"rotate world",
         [&](engine::GameObject& o) { o.transform().rotate(vec(0, 90), engine::Space::World); }},
        {"rotateAround",
         [&](engine::GameObject& o) { o.transform().rotateAround(vec(-1, 1), vec(0.1f, 1), 30); }},
        {"lookAt", [&](engine::GameObject& o) { o.transform().lookAt(vec(-9, 9)); }},
        {"setParent keeping the world placement", [&](engine::GameObject& o) { o.setParent(pick(), true); }},
        {"setParent keeping the local placement", [&](engine::GameObject& o) { o.setParent(pick(), false); }},
        {"to the root", [&](engine::GameObject& o) { o.setParent(nullptr, number(0, 1) < 0.5f); }},
    };
    for (int step = 0; step < 400; ++step) {
        const auto& [what, operation] =
            operations[std::uniform_int_distribution<size_t>(0, operations.size() - 1)(rng)];
        operation(*pick());
        for (const engine::GameObject* o : objects)
            ASSERT_TRUE(sameAsDerived(*o)) << "after " << what << " (step " << step << ")";
    }
}

TEST_F(TransformTest, AnObjectTheSceneUnlinksReadsItsLocalPlacementAsWorld) {
    // Destroyed at once, the subtree is unlinked from its parent while its memory stays for the
    // rest of the frame; what was cached under the old parent must not be read.
    auto& top = scene().createObject("top");
    top.transform().setPosition({10, 0, 0});
    top.transform().setLocalScale(glm::vec3(2.0f));
    auto& middle = scene().createObject("middle", &top);
    middle.transform().setLocalPosition({1, 0, 0});
    auto& leaf = scene().createObject("leaf", &middle);
    leaf.transform().setLocalPosition({0, 1, 0});
    ASSERT_TRUE(near(leaf.transform().position(), {12, 2, 0}));
    scene().destroyImmediate(middle);
    ASSERT_EQ(middle.parent(), nullptr);
    EXPECT_TRUE(near(middle.transform().position(), {1, 0, 0}));
    EXPECT_TRUE(near(leaf.transform().position(), {0, 1, 0}));
    EXPECT_TRUE(near(leaf.transform().lossyScale(), {1, 1, 1}));
    EXPECT_TRUE(sameAsDerived(leaf));
}

} // namespace

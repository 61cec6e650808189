// Camera math, headless: screen points to world rays and points and back, the centre ray, the
// aspect ratio, the GL matrices agreeing with the point conversions, and definitions read
// from the "Main Camera" object.
#include "support/EngineFixture.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

#include <glm/gtc/epsilon.hpp>
#include <nlohmann/json.hpp>

namespace {

using engine::Camera;

// Compares component by component, so eps bounds the error on each axis rather than the distance
// between the points. It uses EXPECT, so a mismatch is recorded with both vectors and the caller's
// loop still goes on to its next point.
void expectNear(glm::vec3 a, glm::vec3 b, float eps, const std::string& what) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
        << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z
        << ")";
}

// A camera placed and turned off the axes, so that a slip in rotation or position shows.
Camera turnedCamera() {
    Camera c;
    c.position = {2.0f, 3.0f, -8.0f};
    c.rotation = engine::Transform::fromEuler({15.0f, -20.0f, 5.0f});
    c.fieldOfView = 50.0f;
    // The depths used with this camera have to stay between these two planes: the round trip below
    // goes as near as 0.7 and as far as 150.
    c.nearClip = 0.5f;
    c.farClip = 200.0f;
    // The tests below spell out pixels for this size, such as the corner (540, 960) and the centre
    // (270, 480), so a change here means changing those too.
    c.viewport = {540.0f, 960.0f};
    return c;
}

TEST(CameraTest, ScreenToWorldToScreenRoundTrips) {
    const Camera camera = turnedCamera();
    // x and y are pixels, z is the depth along forward in world units. The set takes in two
    // opposite corners, the exact centre, a point just past the near plane at 0.5 and one far out.
    const glm::vec3 screens[] = {{0, 0, 1}, {540, 960, 5}, {270, 480, 10}, {100, 900, 0.7f}, {500, 40, 150}};
    for (glm::vec3 s : screens) {
        glm::vec3 world = camera.screenToWorldPoint(s);
        glm::vec3 back = camera.worldToScreenPoint(world);
        expectNear(back, s, 1e-2f, "screen point round trip");
        // worldToScreenPoint's z is already compared above within 1e-2. This holds depthOf to a
        // tighter bound and ties it to the same measure of depth.
        EXPECT_NEAR(camera.depthOf(world), s.z, 1e-3f);
    }
    // And from the world side: points in front of the camera.
    const glm::vec3 worlds[] = {{0, 0, 0}, {5, -2, 20}, {-3, 6, 4}};
    for (glm::vec3 w : worlds)
        expectNear(camera.screenToWorldPoint(camera.worldToScreenPoint(w)), w, 1e-3f,
                   "world point round trip");
}

TEST(CameraTest, CentreRayRunsAlongForwardFromTheNearPlane) {
    const Camera camera = turnedCamera();
    // Half of (540, 960) is the pixel (270, 480), where the ray has no sideways or vertical slant
    // and so must match forward itself.
    engine::Ray ray = camera.screenPointToRay(camera.viewport * 0.5f);
    expectNear(ray.direction, camera.forward(), 1e-5f, "direction");
    // The ray starts on the near plane, 0.5 ahead of the camera, and not at the camera's position.
    // Code that measures distances along a ray has to count from there.
    expectNear(ray.origin, camera.position + camera.forward() * camera.nearClip, 1e-4f, "origin");
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
}

TEST(CameraTest, RaysPassThroughThePointsTheyCameFrom) {
    const Camera camera = turnedCamera();
    for (glm::vec2 s : {glm::vec2(0, 0), glm::vec2(540, 0), glm::vec2(37, 811)}) {
        engine::Ray ray = camera.screenPointToRay(s);
        glm::vec3 at30 = camera.screenToWorldPoint({s, 30.0f});
        // Depth 30 is measured along forward while these rays slant, so the distance along the ray
        // has to be worked out. The dot product gives it in world units only because the direction
        // has length 1. Were the point off the ray, getPoint would return the closest spot on it
        // and the comparison would show the gap.
        float along = glm::dot(at30 - ray.origin, ray.direction);
        expectNear(ray.getPoint(along), at30, 1e-3f, "point on the ray");
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    }
}

TEST(CameraTest, FieldOfViewIsVerticalAndAspectWidensHorizontally) {
    Camera camera; // at the origin, looking along +Z
    // The tangent of half of 90 degrees is 1, so half the visible height equals the depth and the
    // expected values can be read off directly.
    camera.fieldOfView = 90.0f;
    camera.viewport = {540.0f, 960.0f};
    EXPECT_FLOAT_EQ(camera.aspect(), 0.5625f);
    // 90 degrees vertically: the top edge at depth 1 is 1 up; the right edge 0.5625 across.
    expectNear(camera.screenToWorldPoint({270, 960, 1}), {0, 1, 1}, 1e-5f, "top edge");
    // Half the width is half the height times the aspect: 1 * 540 / 960 = 0.5625. At depth 2 both
    // double, which gives the corner (-1.125, -2) below.
    expectNear(camera.screenToWorldPoint({540, 480, 1}), {0.5625f, 0, 1}, 1e-5f, "right edge");
    // Origin at the bottom left: +X right, +Y up.
    expectNear(camera.screenToWorldPoint({0, 0, 2}), {-1.125f, -2, 2}, 1e-5f, "bottom-left corner");
    // Only the viewport changes, on the same camera, so the conversions must follow its current
    // value. The half height at depth 1 stays 1 and the half width grows to 960 / 540, about 1.78.
    camera.viewport = {960.0f, 540.0f};
    expectNear(camera.screenToWorldPoint({960, 270, 1}), {960.0f / 540.0f, 0, 1}, 1e-5f,
               "landscape right edge");
}

TEST(CameraTest, GlMatricesProjectLikeWorldToScreenPoint) {
    const Camera camera = turnedCamera();
    // The product applies right to left: world to view space first, then view to clip space.
    const glm::mat4 viewProj = camera.projectionMatrix() * camera.viewMatrix();
    for (glm::vec3 w : {glm::vec3(0, 0, 0), glm::vec3(4, 1, 12), glm::vec3(-6, 8, 40)}) {
        glm::vec4 clip = viewProj * glm::vec4(w, 1.0f);
        // Stops the test before the division below, since a w of zero or less means the point is
        // not in front of the camera and its quotient would be meaningless.
        ASSERT_GT(clip.w, 0.0f);
        glm::vec3 ndc = glm::vec3(clip) / clip.w;
        glm::vec3 s = camera.worldToScreenPoint(w);
        // Maps the -1..1 range onto pixels: across a width of 540, -1 gives 0, 0 gives 270 and 1
        // gives 540.
        EXPECT_NEAR((ndc.x + 1) * 0.5f * camera.viewport.x, s.x, 1e-2f);
        EXPECT_NEAR((ndc.y + 1) * 0.5f * camera.viewport.y, s.y, 1e-2f);
        EXPECT_NEAR(clip.w, s.z, 1e-3f) << "clip w is the depth along forward";
        EXPECT_GT(ndc.z, -1.0f);
        EXPECT_LT(ndc.z, 1.0f);
    }
    // The near and far planes map to the ends of GL's depth range.
    auto ndcDepth = [&](float depth) {
        // Takes a point on the camera's own axis, so the depth passed in is exactly its distance
        // along forward.
        glm::vec4 clip = viewProj * glm::vec4(camera.position + camera.forward() * depth, 1.0f);
        return clip.z / clip.w;
    };
    EXPECT_NEAR(ndcDepth(camera.nearClip), -1.0f, 1e-4f);
    EXPECT_NEAR(ndcDepth(camera.farClip), 1.0f, 1e-3f);
}

TEST(CameraTest, PointsBehindTheCameraHaveNegativeDepth) {
    const Camera camera = turnedCamera();
    // The point is 3 units straight behind, so its depth should be -3. The sign is what lets a
    // caller reject such a point, because x and y alone do not tell it from one in front.
    EXPECT_LT(camera.worldToScreenPoint(camera.position - camera.forward() * 3.0f).z, 0.0f);
}

class CameraSceneTest : public testsupport::EngineFixture {};

TEST_F(CameraSceneTest, ReadsTheMainCameraObject) {
    struct Case {
        const char* name;
        // Becomes the object's whole data, so a key left out of a case tests the default for it.
        nlohmann::json data;
        float fov, nearClip, farClip;
        glm::vec4 clear;
    };
    // Each value falls back on its own: a negative fov gives 60 and a near that is text gives 0.3.
    // A colour stands or falls as a whole, so one bad component brings back the default, while
    // three good ones get alpha 1. A far of 1 with a near of 2 comes out as 2000.
    const Case cases[] = {
        {"direct, short names",
         {{"camera", {{"fov", 45}, {"near", 0.1}, {"far", 100}, {"clearColor", {1, 0, 0}}}}},
         45,
         0.1f,
         100,
         {1, 0, 0, 1}},
        {"under components",
         {{"components", {{"camera", {{"fieldOfView", 70}, {"clearColor", {0, 1, 0, 0.5}}}}}}},
         70,
         0.3f,
         1000,
         {0, 1, 0, 0.5f}},
        {"bad values keep defaults",
         {{"camera", {{"fov", -5}, {"near", "x"}, {"clearColor", {1, "g", 0}}}}},
         60,
         0.3f,
         1000,
         Camera().clearColor},
        {"far before near is moved out",
         {{"camera", {{"near", 2}, {"far", 1}}}},
         60,
         2,
         2000,
         Camera().clearColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& object = scene().createObject("Main Camera");
        object.transform().setPosition({1, 2, 3});
        object.transform().setEulerAngles({0, 90, 0});
        object.data() = c.data;
        // The viewport comes from the caller and not from the object's data.
        Camera camera = Camera::fromScene(scene(), {100, 200});
        EXPECT_FLOAT_EQ(camera.fieldOfView, c.fov);
        EXPECT_FLOAT_EQ(camera.nearClip, c.nearClip);
        EXPECT_FLOAT_EQ(camera.farClip, c.farClip);
        EXPECT_EQ(camera.clearColor, c.clear);
        EXPECT_EQ(camera.viewport, glm::vec2(100, 200));
        expectNear(camera.position, {1, 2, 3}, 1e-5f, "position");
        // A yaw of 90 degrees carries the default forward, +Z, onto +X.
        expectNear(camera.forward(), {1, 0, 0}, 1e-5f, "turned to +X");
        // Every case uses the same object name, so the old object has to go first, or the next
        // lookup could find it and read the previous case's data.
        scene().destroyImmediate(object);
        runFrames(1);
    }
}

TEST_F(CameraSceneTest, WithoutAnActiveMainCameraTheDefaultLooksAlongZ) {
    // The object exists and has the right name, so being inactive is the one reason for it to be
    // passed over.
    scene().createObject("Main Camera").setActive(false);
    Camera camera = Camera::fromScene(scene(), {10, 10});
    expectNear(camera.position, {0, 0, 0}, 1e-6f, "origin");
    expectNear(camera.forward(), {0, 0, 1}, 1e-6f, "forward");
}

} // namespace

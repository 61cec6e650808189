// Shadows of the directional light. Without GL: the light's box is fitted to the casters that
// can shade the camera's view (every caster in view lands inside it; casters out of view, or
// beyond the shadow distance, give no map; a huge caster does not spread the map's texels over
// more than the view; casters flung far away, or not finite, leave the box as it is; a fixed
// view of the light is the box it describes). Under a real context (run under `xvfb-run -a`): a
// box darkens the floor where the light is blocked, compared with the floor beside it, and its own lit faces are not
// darkened by themselves; a mesh marked "castShadows": false, unlit meshes and shadows turned off
// darken nothing; a map whose casters stood still is not drawn again; pieces flung a million
// kilometres away leave the shadows in view; a caster far up towards the light still shades; a
// fixed view shades what it sees, and nothing behind it.
#include "support/WindowFixture.h"

#include "engine/render/GlRenderer.h"
#include "engine/render/GlShadowPass.h"

#include "engine/render/DirectionalLight.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace {

using engine::GlDrawBatches;
using engine::GlShadowPass;
using nlohmann::json;

engine::Camera lookingDownAtTheOrigin() {
    engine::Camera camera;
    camera.position = {0, 4, -6};
    camera.rotation = engine::Transform::fromEuler({33.7f, 0, 0});
    camera.viewport = {270, 480};
    camera.nearClip = 0.3f;
    camera.farClip = 100.0f;
    return camera;
}

GlDrawBatches::Bounds box(glm::vec3 centre, glm::vec3 half) {
    return {centre - half, centre + half};
}

bool insideClip(const glm::mat4& lightViewProj, glm::vec3 p) {
    const glm::vec4 c = lightViewProj * glm::vec4(p, 1.0f);
    return std::abs(c.x) <= 1.0001f && std::abs(c.y) <= 1.0001f && std::abs(c.z) <= 1.0001f;
}

TEST(GlShadowPassTest, TheLightsBoxHoldsEveryCasterInViewAndOnlyWhatTheViewNeeds) {
    const engine::Camera camera = lookingDownAtTheOrigin();
    const glm::vec3 light = glm::normalize(glm::vec3(0.6f, -1.0f, 0.3f));
    const std::vector<GlDrawBatches::Bounds> casters = {box({0, 0.5f, 0}, glm::vec3(0.5f)),
                                                        box({1.5f, 0.25f, 2}, glm::vec3(0.25f))};
    auto fit = GlShadowPass::fit(casters, camera, light, 30.0f, 1024);
    ASSERT_TRUE(fit);
    for (const auto& b : casters)
        for (glm::vec3 corner : {b.min, b.max, glm::vec3(b.min.x, b.max.y, b.min.z)})
            EXPECT_TRUE(insideClip(fit->lightViewProj, corner));
    // The floor beside the first box is in the map's square as well (a receiver may lie behind
    // the casters' depth range: only x and y matter for it).
    const glm::vec4 floor = fit->lightViewProj * glm::vec4(0.6f, 0.0f, 0.3f, 1.0f);
    EXPECT_LE(std::abs(floor.x), 1.0f);
    EXPECT_LE(std::abs(floor.y), 1.0f);
    EXPECT_GT(fit->texelWorld, 0.0f);
    EXPECT_LT(fit->texelWorld, 4.0f / 1024.0f) << "the map spans the casters, a few metres";

    // A ground a kilometre wide spreads the map over the view only, not over the whole ground.
    auto wide = GlShadowPass::fit({box({0, -0.1f, 0}, {500, 0.1f, 500})}, camera, light, 15.0f, 1024);
    ASSERT_TRUE(wide);
    EXPECT_LT(wide->texelWorld * 1024.0f, 40.0f) << "the map's side in metres";
}

TEST(GlShadowPassTest, NoMapWhenNoCasterCanShadeTheView) {
    const engine::Camera camera = lookingDownAtTheOrigin();
    const glm::vec3 down(0, -1, 0);
    EXPECT_FALSE(GlShadowPass::fit({}, camera, down, 30.0f, 1024)) << "no casters";
    EXPECT_FALSE(GlShadowPass::fit({box({0, 0.5f, -40}, glm::vec3(0.5f))}, camera, down, 30.0f, 1024))
        << "behind the camera";
    EXPECT_FALSE(GlShadowPass::fit({box({0, 0.5f, 80}, glm::vec3(0.5f))}, camera, down, 30.0f, 1024))
        << "in view but beyond the shadow distance";
    EXPECT_TRUE(GlShadowPass::fit({box({0, 0.5f, 20}, glm::vec3(0.5f))}, camera, down, 30.0f, 1024))
        << "within it";
}

TEST(GlShadowPassTest, CastersThatCannotShadeTheViewDoNotStretchTheLightsBox) {
    const engine::Camera camera = lookingDownAtTheOrigin();
    const glm::vec3 light = glm::normalize(glm::vec3(0.6f, -1.0f, 0.3f));
    const std::vector<GlDrawBatches::Bounds> near = {box({0, 0.5f, 0}, glm::vec3(0.5f)),
                                                     box({0, -0.1f, 0}, {10, 0.1f, 10})};
    auto alone = GlShadowPass::fit(near, camera, light, 30.0f, 1024);
    ASSERT_TRUE(alone);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        GlDrawBatches::Bounds extra;
    };
    const Case cases[] = {
        {"flung far to the side", box({1e9f, 0, 3e8f}, glm::vec3(0.1f))},
        {"flung far ahead", box({0, -2, 4e7f}, glm::vec3(0.1f))},
        {"flung far below the floor", box({0, -1e6f, 0}, glm::vec3(0.1f))},
        {"past the shadow distance", box({0, 0.5f, 60}, glm::vec3(0.5f))},
        {"infinitely far", {glm::vec3(-inf), glm::vec3(inf)}},
        {"not a number", {glm::vec3(nan), glm::vec3(nan)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<GlDrawBatches::Bounds> all = near;
        all.push_back(c.extra);
        auto with = GlShadowPass::fit(all, camera, light, 30.0f, 1024);
        ASSERT_TRUE(with);
        for (int col = 0; col < 4; ++col)
            for (int row = 0; row < 4; ++row)
                EXPECT_NEAR(with->lightViewProj[col][row], alone->lightViewProj[col][row], 1e-5f)
                    << "[" << col << "][" << row << "]";
    }

    // A caster high up towards the light does shade the view, yet the box's depth stays that of
    // the view: the map keeps telling the box on the floor from the floor.
    std::vector<GlDrawBatches::Bounds> high = near;
    high.push_back(box(-light * 1e6f, glm::vec3(0.5f)));
    auto withHigh = GlShadowPass::fit(high, camera, light, 30.0f, 1024);
    ASSERT_TRUE(withHigh);
    const float top = (withHigh->lightViewProj * glm::vec4(0, 1.0f, 0, 1)).z;
    const float floor = (withHigh->lightViewProj * glm::vec4(0.9f, 0.0f, 0, 1)).z;
    EXPECT_GT(floor - top, 1e-3f) << "depths of the box's top and the floor in the map's clip space";
}

TEST(GlShadowPassTest, AFixedViewOfTheLightIsTheBoxItDescribes) {
    engine::ShadowView view;
    view.position = {1, 6, 8};
    view.rotation = engine::Transform::fromEuler({140, 20, 0});
    view.halfHeight = 3.0f;
    view.aspect = 0.5f;
    view.nearClip = 2.0f;
    view.farClip = 42.0f;
    view.resolution = {300, 600};
    const GlShadowPass::Fit fit = GlShadowPass::fixed(view);
    const glm::vec3 forward = view.rotation * glm::vec3(0, 0, 1);
    const glm::vec3 up = view.rotation * glm::vec3(0, 1, 0);
    const glm::vec3 right = view.rotation * glm::vec3(1, 0, 0);
    struct Case {
        const char* what;
        glm::vec3 world;
        glm::vec3 clip;
    };
    const Case cases[] = {
        {"on the axis at the near plane", view.position + forward * 2.0f, {0, 0, -1}},
        {"on the axis at the far plane", view.position + forward * 42.0f, {0, 0, 1}},
        {"top edge", view.position + forward * 22.0f + up * 3.0f, {0, 1, 0}},
        {"right edge", view.position + forward * 22.0f + right * 1.5f, {1, 0, 0}},
        {"bottom left corner", view.position + forward * 22.0f - up * 3.0f - right * 1.5f, {-1, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::vec4 clip = fit.lightViewProj * glm::vec4(c.world, 1.0f);
        EXPECT_NEAR(clip.x / clip.w, c.clip.x, 1e-4f);
        EXPECT_NEAR(clip.y / clip.w, c.clip.y, 1e-4f);
        EXPECT_NEAR(clip.z / clip.w, c.clip.z, 1e-4f);
    }
    EXPECT_NEAR(fit.texelWorld, 6.0f / 600.0f, 1e-6f) << "the larger side of one texel";
}

TEST(GlShadowPassTest, TheLightsViewLooksAlongTheLightForAnyDirection) {
    for (glm::vec3 dir :
         {glm::vec3(0, -1, 0), glm::vec3(0, 1, 0), glm::vec3(1, -1, 0.5f), glm::vec3(0, 0, 1)}) {
        const glm::mat4 view = GlShadowPass::lightView(dir);
        const glm::vec3 along = glm::vec3(view * glm::vec4(glm::normalize(dir), 0.0f));
        EXPECT_NEAR(along.z, 1.0f, 1e-5f) << dir.x << "," << dir.y << "," << dir.z;
    }
}

class GlShadowPassRenderTest : public testsupport::WindowFixture {
protected:
    GlShadowPassRenderTest() {
        windowConfig.width = 270;
        windowConfig.height = 480;
    }
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped())
            return;
        std::string error;
        renderer_ = engine::GlRenderer::create(window(), &error);
        ASSERT_TRUE(renderer_) << error;
    }
    void TearDown() override {
        renderer_.reset();
        WindowFixture::TearDown();
    }

    // A white floor and a white box on it, seen from the front and above; the light comes down
    // at 50 degrees travelling towards +X, so the box's shadow lies to its right.
    engine::GameObject& buildScene(json boxMesh, json boxMaterial) {
        engine::GameObject& camera = scene().createObject("Main Camera");
        camera.transform().setPosition({0, 4, -6});
        camera.transform().setEulerAngles({33.7f, 0, 0});
        camera.data()["camera"] = {{"fov", 60}, {"near", 0.3}, {"far", 100}, {"clearColor", {0, 0, 0, 1}}};
        engine::GameObject& light = scene().createObject("Directional Light");
        light.transform().setEulerAngles({50, 90, 0});
        light.data()["light"] = {{"color", {1, 1, 1}}, {"intensity", 1}, {"ambient", 0.3}};
        engine::GameObject& floor = scene().createObject("floor");
        floor.transform().setPosition({0, -0.1f, 0});
        floor.data()["mesh"] = {{"type", "box"}, {"size", {20, 0.2, 20}}};
        floor.data()["material"] = {{"color", {1, 1, 1}}, {"shininess", 0}};
        engine::GameObject& b = scene().createObject("box");
        b.transform().setPosition({0, 0.5f, 0});
        b.data()["mesh"] = std::move(boxMesh);
        b.data()["material"] = std::move(boxMaterial);
        return b;
    }

    glm::u8vec4 at(const engine::GlRenderer::Capture& frame, glm::vec3 world) const {
        const glm::vec3 s = renderer_->lastCamera().worldToScreenPoint(world);
        return frame.at(int(s.x), int(s.y));
    }

    std::unique_ptr<engine::GlRenderer> renderer_;
};

TEST_F(GlShadowPassRenderTest, ABoxDarkensTheFloorWhereItBlocksTheLight) {
    buildScene({{"type", "box"}, {"size", 1}}, {{"color", {1, 1, 1}}, {"shininess", 0}});
    renderer_->render(scene());
    const engine::GlRenderer::Capture frame = renderer_->capture();
    EXPECT_GT(renderer_->lastShadowCasterCount(), 0u);
    // The shadow runs from the box's right side about 0.84 m (1 m / tan 50) along +X.
    const glm::u8vec4 shadowed = at(frame, {0.9f, 0.0f, 0.0f});
    const glm::u8vec4 beside = at(frame, {0.9f, 0.0f, -1.5f});
    const glm::u8vec4 left = at(frame, {-1.0f, 0.0f, 0.0f});
    EXPECT_LT(int(shadowed.r) + 60, int(beside.r))
        << "shadowed " << int(shadowed.r) << ", beside " << int(beside.r);
    EXPECT_NEAR(int(left.r), int(beside.r), 3) << "the lit floor is lit alike everywhere";
    EXPECT_GT(int(shadowed.r), 40) << "the ambient light stays in the shadow";
    // The box's top faces the light like the floor: no shadow of its own on it.
    const glm::u8vec4 top = at(frame, {-0.2f, 1.0f, 0.0f});
    EXPECT_NEAR(int(top.r), int(beside.r), 4) << "no self-shadowing on the lit top";
}

TEST_F(GlShadowPassRenderTest, SomeMeshesAndSettingsCastNoShadow) {
    struct Case {
        const char* what;
        json mesh;
        json material;
        bool shadowsOn;
    };
    const Case cases[] = {
        {"castShadows false",
         {{"type", "box"}, {"size", 1}, {"castShadows", false}},
         {{"color", {1, 1, 1}}},
         true},
        {"an unlit mesh", {{"type", "box"}, {"size", 1}}, {{"color", {1, 1, 1}}, {"kind", "unlit"}}, true},
        {"glass", {{"type", "box"}, {"size", 1}}, {{"color", {1, 1, 1, 0.5}}, {"kind", "glass"}}, true},
        {"shadows turned off", {{"type", "box"}, {"size", 1}}, {{"color", {1, 1, 1}}}, false},
    };
    engine::GameObject& b = buildScene({}, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::ShadowSettings settings;
        settings.enabled = c.shadowsOn;
        renderer_->setShadowSettings(settings);
        b.data()["mesh"] = c.mesh;
        b.data()["material"] = c.material;
        renderer_->render(scene());
        const engine::GlRenderer::Capture frame = renderer_->capture();
        const glm::u8vec4 shadowed = at(frame, {0.9f, 0.0f, 0.0f});
        const glm::u8vec4 beside = at(frame, {0.9f, 0.0f, -1.5f});
        EXPECT_NEAR(int(shadowed.r), int(beside.r), 3);
    }
    // An unlit mesh that asks for it does cast.
    renderer_->setShadowSettings({});
    b.data()["mesh"] = {{"type", "box"}, {"size", 1}, {"castShadows", true}};
    b.data()["material"] = {{"color", {1, 1, 1}}, {"kind", "unlit"}};
    renderer_->render(scene());
    const engine::GlRenderer::Capture frame = renderer_->capture();
    EXPECT_LT(int(at(frame, {0.9f, 0.0f, 0.0f}).r) + 60, int(at(frame, {0.9f, 0.0f, -1.5f}).r));
}

TEST_F(GlShadowPassRenderTest, TheMapIsDrawnAgainOnlyWhenACasterMoves) {
    engine::GameObject& b = buildScene({{"type", "box"}, {"size", 1}}, {{"color", {1, 1, 1}}});
    for (int i = 0; i < 3; ++i)
        renderer_->render(scene());
    EXPECT_EQ(renderer_->shadowMapsDrawn(), 1u) << "drawn once, then used again";
    const engine::GlRenderer::Capture still = renderer_->capture();
    EXPECT_LT(int(at(still, {0.9f, 0.0f, 0.0f}).r) + 60, int(at(still, {0.9f, 0.0f, 1.5f}).r))
        << "the reused map still shadows";
    // Moved towards the camera by 2 m: the shadow goes with it at once.
    b.transform().setPosition({0, 0.5f, -2});
    renderer_->render(scene());
    EXPECT_EQ(renderer_->shadowMapsDrawn(), 2u);
    const engine::GlRenderer::Capture moved = renderer_->capture();
    EXPECT_NEAR(int(at(moved, {0.9f, 0.0f, 0.0f}).r), int(at(moved, {0.9f, 0.0f, 1.5f}).r), 3)
        << "the old place is lit";
    EXPECT_LT(int(at(moved, {0.9f, 0.0f, -2.0f}).r) + 60, int(at(moved, {0.9f, 0.0f, 1.5f}).r))
        << "the new one is dark";
    // A new caster in the light changes the map too.
    engine::GameObject& other = scene().createObject("other");
    other.transform().setPosition({-2, 0.5f, 1});
    other.data() = b.data();
    renderer_->render(scene());
    EXPECT_EQ(renderer_->shadowMapsDrawn(), 3u);
}

TEST_F(GlShadowPassRenderTest, PiecesFlungFarAwayLeaveTheShadowsInView) {
    buildScene({{"type", "box"}, {"size", 1}}, {{"color", {1, 1, 1}}, {"shininess", 0}});
    const glm::vec3 flung[] = {{3e8f, 0, 2e8f}, {-5e8f, 1e3f, -4e8f}, {0, 0, 1e9f}, {1e7f, -1e7f, 0}};
    int i = 0;
    for (glm::vec3 at : flung) {
        engine::GameObject& piece = scene().createObject("piece " + std::to_string(i++));
        piece.transform().setPosition(at);
        piece.data()["mesh"] = {{"type", "box"}, {"size", 0.3}};
        piece.data()["material"] = {{"color", {0.5, 0.5, 0.5}}};
    }
    renderer_->render(scene());
    const engine::GlRenderer::Capture frame = renderer_->capture();
    const glm::u8vec4 shadowed = at(frame, {0.9f, 0.0f, 0.0f});
    const glm::u8vec4 beside = at(frame, {0.9f, 0.0f, -1.5f});
    EXPECT_LT(int(shadowed.r) + 60, int(beside.r))
        << "shadowed " << int(shadowed.r) << ", beside " << int(beside.r);
    const glm::u8vec4 top = at(frame, {-0.2f, 1.0f, 0.0f});
    EXPECT_NEAR(int(top.r), int(beside.r), 4) << "no self-shadowing on the lit top";
}

TEST_F(GlShadowPassRenderTest, ACasterFarUpTowardsTheLightStillShades) {
    buildScene({{"type", "box"}, {"size", 1}, {"castShadows", false}}, {{"color", {1, 1, 1}}});
    const glm::vec3 light = engine::DirectionalLight::fromScene(scene()).direction;
    // A plate across the light, high above the floor's point (0.9, 0, 0) along the light.
    engine::GameObject& plate = scene().createObject("plate");
    plate.transform().setPosition(glm::vec3(0.9f, 0.0f, 0.0f) - light * 5000.0f);
    plate.data()["mesh"] = {{"type", "sphere"}, {"size", 1.5}};
    plate.data()["material"] = {{"color", {1, 1, 1}}};
    renderer_->render(scene());
    const engine::GlRenderer::Capture frame = renderer_->capture();
    const glm::u8vec4 shadowed = at(frame, {0.9f, 0.0f, 0.0f});
    const glm::u8vec4 beside = at(frame, {0.9f, 0.0f, -1.5f});
    EXPECT_LT(int(shadowed.r) + 60, int(beside.r))
        << "shadowed " << int(shadowed.r) << ", beside " << int(beside.r);
}

TEST_F(GlShadowPassRenderTest, AFixedViewShadesWhatItSeesAndNothingBehindIt) {
    buildScene({{"type", "box"}, {"size", 1}, {"castShadows", false}}, {{"color", {1, 1, 1}}});
    engine::ShadowSettings settings;
    engine::ShadowView view;
    view.position = {0, 10, 0};
    view.rotation = engine::Transform::fromEuler({90, 0, 0}); // looking straight down
    view.halfHeight = 4.0f;
    view.aspect = 1.0f;
    view.nearClip = 0.0f;
    view.farClip = 20.0f;
    view.resolution = {512, 256};
    settings.view = view;
    renderer_->setShadowSettings(settings);
    engine::GameObject& plate = scene().createObject("plate");
    plate.data()["mesh"] = {{"type", "box"}, {"size", {1.5, 0.1, 1.5}}};
    plate.data()["material"] = {{"color", {1, 1, 1}}};
    struct Case {
        const char* what;
        float height;
        bool shades;
    };
    const Case cases[] = {{"in front of the view", 5.0f, true}, {"behind it", 15.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plate.transform().setPosition({1.5f, c.height, -1.5f});
        renderer_->render(scene());
        const engine::GlRenderer::Capture frame = renderer_->capture();
        const int under = at(frame, {1.5f, 0.0f, -1.5f}).r;
        const int elsewhere = at(frame, {-1.5f, 0.0f, -1.5f}).r;
        if (c.shades)
            EXPECT_LT(under + 60, elsewhere) << "under " << under << ", elsewhere " << elsewhere;
        else
            EXPECT_NEAR(under, elsewhere, 3);
    }
}

} // namespace

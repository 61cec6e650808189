// 3D objects shown inside the interface (run under `xvfb-run -a`; skipped without a display):
// an object held under an inactive holder (so the main camera does not draw it) shows in its
// RenderTexture quad with its colour and its children where they stand relative to it, the
// quad's surroundings stay as they were, the texture follows the target's size and is freed once
// the target has gone, and an object that has gone leaves an empty picture.
#include "support/WindowFixture.h"

#include "engine/render/GlRenderTargets.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/UiDrawList.h"

#include <nlohmann/json.hpp>

namespace {

using engine::UiDrawCommand;
using engine::UiDrawKind;
using nlohmann::json;

class GlRenderTargetsRenderTest : public testsupport::WindowFixture {
protected:
    GlRenderTargetsRenderTest() {
        windowConfig.width = 320;
        windowConfig.height = 240;
    }
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped())
            return;
        std::string error;
        renderer_ = engine::GlRenderer::create(window(), &error);
        ASSERT_TRUE(renderer_) << error;
        list_ = std::make_unique<engine::UiDrawList>();
        renderer_->setUiDrawList(list_.get());
        engine::GameObject& camera = scene().createObject("Main Camera");
        camera.data() = {{"camera", {{"clearColor", {0, 0, 0, 1}}}}};
        // A green box with a red one on its right, held where the main camera would see them
        // if the holder were active.
        engine::GameObject& holder = scene().createObject("holder");
        holder.transform().setPosition({0, 0, 5});
        holder.setActive(false);
        engine::GameObject& box = scene().createObject("model");
        box.setParent(&holder, false);
        box.transform().setLocalScale({3, 3, 3}); // replaced by the target's scale
        box.data() = {{"mesh", {{"type", "box"}, {"size", 1}}},
                      {"material", {{"color", {0, 1, 0}}, {"kind", "unlit"}}}};
        engine::GameObject& side = scene().createObject("side");
        side.setParent(&box, false);
        side.transform().setLocalPosition({1, 0, 0});
        side.data() = {{"mesh", {{"type", "box"}, {"size", 0.5}}},
                       {"material", {{"color", {1, 0, 0}}, {"kind", "unlit"}}}};
        model_ = &box;
    }
    void TearDown() override {
        renderer_.reset();
        list_.reset();
        WindowFixture::TearDown();
    }

    std::shared_ptr<engine::UiRenderTarget> target(glm::ivec2 pixelSize) {
        auto t = std::make_shared<engine::UiRenderTarget>();
        t->object = engine::ObjectHandle<engine::GameObject>(model_);
        t->localPosition = {0, 0, 6};
        t->pixelSize = pixelSize;
        return t;
    }
    void show(const std::shared_ptr<engine::UiRenderTarget>& t, glm::vec2 position, glm::vec2 size) {
        UiDrawCommand& c = list_->add(UiDrawKind::RenderTexture);
        c.position = position;
        c.size = size;
        c.target = t;
    }
    engine::GlRenderer::Capture draw() {
        renderer_->render(scene());
        return renderer_->capture();
    }
    static bool near(glm::u8vec4 c, glm::ivec3 e, int tolerance = 3) {
        return std::abs(c.r - e.r) <= tolerance && std::abs(c.g - e.g) <= tolerance &&
               std::abs(c.b - e.b) <= tolerance;
    }
    static bool black(glm::u8vec4 c) { return c.r < 3 && c.g < 3 && c.b < 3; }

    engine::GameObject* model_ = nullptr;
    std::unique_ptr<engine::UiDrawList> list_;
    std::unique_ptr<engine::GlRenderer> renderer_;
};

TEST_F(GlRenderTargetsRenderTest, TheObjectShowsInItsQuadWithItsChildren) {
    auto t = target({128, 128});
    show(t, {100, 60}, {128, 128});
    const auto frame = draw();
    EXPECT_EQ(renderer_->lastDrawCount(), 0u) << "the main camera does not see the held object";
    ASSERT_NE(t->textureId, 0u);
    EXPECT_EQ(renderer_->renderTargetCount(), 1u);
    // The box, one unit at six units' distance under a 30-degree view, fills about 37 % of the
    // texture's height around its centre; its red child sits one unit to the right.
    const glm::ivec2 centre(164, 124);
    EXPECT_TRUE(near(frame.at(centre.x, centre.y), {0, 255, 0})) << int(frame.at(centre.x, centre.y).g);
    const engine::Camera camera = engine::GlRenderTargets::cameraFor({128, 128});
    const glm::vec3 child = camera.worldToScreenPoint({1, 0, 6 - 0.25f});
    EXPECT_TRUE(near(frame.at(100 + int(child.x), 60 + int(child.y)), {255, 0, 0}))
        << "the child at " << child.x << "," << child.y;
    const glm::vec3 edge = camera.worldToScreenPoint({0, 0.5f, 5.5f});
    EXPECT_TRUE(near(frame.at(164, 60 + int(edge.y) - 2), {0, 255, 0})) << "just inside the top edge";
    EXPECT_TRUE(black(frame.at(164, 60 + int(edge.y) + 3))) << "the texture is clear around the object";
    EXPECT_TRUE(black(frame.at(105, 65))) << "the quad's corner shows what lies under it";
    EXPECT_TRUE(black(frame.at(90, 124))) << "nothing outside the quad";
}

TEST_F(GlRenderTargetsRenderTest, TheTextureFollowsTheTargetAndGoesWithIt) {
    auto t = target({64, 64});
    show(t, {10, 10}, {64, 64});
    show(t, {200, 10}, {64, 64}); // shown twice: one texture
    draw();
    const unsigned first = t->textureId;
    ASSERT_NE(first, 0u);
    EXPECT_EQ(renderer_->renderTargetCount(), 1u);
    // Without a pixel size the box's size is used.
    auto sized = target({0, 0});
    list_->clear();
    show(t, {10, 10}, {64, 64});
    show(sized, {100, 100}, {40, 30});
    const auto frame = draw();
    EXPECT_EQ(renderer_->renderTargetCount(), 2u);
    EXPECT_NE(sized->textureId, 0u);
    EXPECT_TRUE(near(frame.at(120, 115), {0, 255, 0}));
    // Both go once their holders and the list let go.
    list_ = std::make_unique<engine::UiDrawList>();
    renderer_->setUiDrawList(list_.get());
    t.reset();
    sized.reset();
    draw();
    EXPECT_EQ(renderer_->renderTargetCount(), 0u);
}

TEST_F(GlRenderTargetsRenderTest, AnObjectThatHasGoneLeavesAnEmptyPicture) {
    auto t = target({64, 64});
    show(t, {100, 100}, {64, 64});
    EXPECT_TRUE(near(draw().at(132, 132), {0, 255, 0}));
    scene().destroyImmediate(*model_);
    const auto frame = draw();
    EXPECT_TRUE(black(frame.at(132, 132)));
    EXPECT_NE(t->textureId, 0u) << "the texture is still there, empty";
}

class GlRenderTargetsTest : public testsupport::EngineFixture {};

TEST_F(GlRenderTargetsTest, TheObjectIsPlacedAtTheTargetsPositionWithItsOwnTurnAndTheTargetsScale) {
    engine::GameObject& o = scene().createObject("o");
    o.transform().setLocalPosition({10, 20, 30});
    o.transform().setLocalEulerAngles({0, 90, 0});
    o.transform().setLocalScale({5, 5, 5});
    engine::UiRenderTarget t;
    t.localPosition = {0, -1, 4};
    t.scale = {2, 2, 2};
    const glm::mat4 m = engine::GlRenderTargets::placementOf(t, o);
    const glm::vec3 origin = glm::vec3(m * glm::vec4(0, 0, 0, 1));
    const glm::vec3 forward = glm::vec3(m * glm::vec4(0, 0, 1, 0));
    EXPECT_NEAR(origin.x, 0.0f, 1e-5f);
    EXPECT_NEAR(origin.y, -1.0f, 1e-5f);
    EXPECT_NEAR(origin.z, 4.0f, 1e-5f);
    // Turned 90 degrees about Y: its forward (+Z) points along +X, twice as long.
    EXPECT_NEAR(forward.x, 2.0f, 1e-4f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-4f);
    const engine::Camera camera = engine::GlRenderTargets::cameraFor({200, 100});
    EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
    EXPECT_FLOAT_EQ(camera.fieldOfView, engine::GlRenderTargets::kFieldOfView);
    EXPECT_EQ(camera.clearColor, glm::vec4(0.0f)) << "transparent around the object";
}

} // namespace

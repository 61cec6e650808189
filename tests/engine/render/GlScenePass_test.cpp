// The 3D pass's particles under a real context (xvfb-run): a soft sprite is full in its middle and
// fades toward its rim (a square without surface detail), an additive particle adds its light to
// what is behind it, and the particles of one effect draw as one run.
#include "support/WindowFixture.h"

#include "engine/render/GlRenderer.h"
#include "engine/render/ParticleEffect.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

class GlScenePassRenderTest : public testsupport::WindowFixture {
protected:
    GlScenePassRenderTest() {
        windowConfig.width = 240;
        windowConfig.height = 240;
    }
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped())
            return;
        std::string error;
        renderer_ = engine::GlRenderer::create(window(), &error);
        ASSERT_TRUE(renderer_) << error;
        renderer_->setAssetRoot(TANKORB_SOURCE_ASSETS);
        scene().createObject("Main Camera").data() = {
            {"camera", {{"fov", 60}, {"clearColor", {0, 0, 0.5, 1}}}}};
    }
    void TearDown() override {
        renderer_.reset();
        WindowFixture::TearDown();
    }

    // One still quad particle `size` across at (x, 0, 3) in `material`, white and opaque.
    engine::ParticleEffect& particle(const json& material, float x = 0.0f, float size = 2.0f, int count = 1) {
        engine::GameObject& o = scene().createObject("effect");
        o.transform().setPosition({x, 0, 3});
        engine::ParticleEffect& e = o.addBehaviour<engine::ParticleEffect>();
        e.settings.shape = engine::ParticleShape::Quad;
        e.settings.speed = {0, 0};
        e.settings.size = {size, size};
        e.settings.lifetime = {1000, 1000};
        e.settings.color = e.settings.colorEnd = {1, 1, 1, 1};
        e.settings.material = material;
        e.emit(count);
        return e;
    }

    // The red channel along the row through the middle, from the centre outward, at fractions
    // of the particle's radius (1 unit at depth 3 with a 60 degree view).
    std::vector<int> profile(const std::vector<float>& fractions) {
        const engine::GlRenderer::Capture frame = renderer_->capture();
        const float centre = renderer_->lastCamera().worldToScreenPoint({0, 0, 3}).x;
        const float rim = renderer_->lastCamera().worldToScreenPoint({1, 0, 3}).x;
        std::vector<int> out;
        for (float f : fractions)
            out.push_back(frame.at(int(centre + (rim - centre) * f), 120).r);
        return out;
    }

    std::unique_ptr<engine::GlRenderer> renderer_;
};

TEST_F(GlScenePassRenderTest, SoftSpritesFadeTowardTheirRim) {
    particle({{"kind", "unlit"}, {"pattern", "soft"}});
    renderer_->render(scene());
    const std::vector<int> soft = profile({0.0f, 0.3f, 0.6f, 0.85f, 0.97f});
    EXPECT_GT(soft[0], 230) << "full in the middle";
    for (size_t i = 1; i < soft.size(); ++i)
        EXPECT_LT(soft[i], soft[i - 1]) << "falling off toward the rim, step " << i;
    EXPECT_LT(soft[3], soft[0] / 3) << "nearly gone near the rim";
    EXPECT_LT(soft[4], 20);

    // The same particle without surface detail is a hard square: as bright at the rim as inside.
    renderer_->setSurfaceDetail(false);
    renderer_->render(scene());
    const std::vector<int> hard = profile({0.0f, 0.85f});
    EXPECT_EQ(hard[0], hard[1]);
}

TEST_F(GlScenePassRenderTest, AdditiveParticlesAddTheirLightAndOneEffectIsOneRun) {
    particle({{"kind", "unlit"}, {"pattern", "soft"}, {"blend", "additive"}}, 0.0f, 2.0f, 5);
    renderer_->render(scene());
    const glm::u8vec4 middle = renderer_->capture().at(120, 120);
    EXPECT_GT(middle.r, 230);
    EXPECT_GT(middle.b, 230) << "the blue behind shows through the added light";
    EXPECT_EQ(renderer_->lastDrawCount(), 5u);
    EXPECT_EQ(renderer_->lastSceneDrawCalls(), 1u) << "five particles of one effect, one call";

    // Blended over, an opaque white particle hides the blue.
    scene().destroyImmediate(*scene().findByName("effect"));
    particle({{"kind", "unlit"}, {"pattern", "soft"}});
    renderer_->render(scene());
    const glm::u8vec4 over = renderer_->capture().at(120, 120);
    EXPECT_GT(over.r, 230);
    EXPECT_LT(std::abs(int(over.b) - int(over.r)), 12) << "white over the blue";
}

} // namespace

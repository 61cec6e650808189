// The sky under a real context (xvfb-run): the gradient from the horizon colour to the top
// colour up the picture, drawn only where no surface stands, clouds that vary along the horizon
// and drift with time, and the plain clear colour when surface detail is off.
#include "support/WindowFixture.h"

#include "engine/render/GlRenderer.h"

#include <nlohmann/json.hpp>
#include <set>

namespace {

using nlohmann::json;

class GlSkyPassRenderTest : public testsupport::WindowFixture {
protected:
    GlSkyPassRenderTest() {
        windowConfig.width = 200;
        windowConfig.height = 300;
    }
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped())
            return;
        std::string error;
        renderer_ = engine::GlRenderer::create(window(), &error);
        ASSERT_TRUE(renderer_) << error;
        renderer_->setAssetRoot(TANKORB_SOURCE_ASSETS);
    }
    void TearDown() override {
        renderer_.reset();
        WindowFixture::TearDown();
    }

    // A level camera seeing 15 degrees above and below the horizon under `sky`.
    void camera(const json& sky) {
        engine::GameObject& cam = scene().createObject("Main Camera");
        cam.data() = {{"camera", {{"fov", 30}, {"clearColor", {0, 0, 0, 1}}, {"sky", sky}}}};
    }

    std::unique_ptr<engine::GlRenderer> renderer_;
};

const json kPlainSky = {{"top", {0.1, 0.3, 0.9}}, {"horizon", {0.9, 0.9, 0.85}}, {"band", {-10, 10}},
                        {"clouds", {1, 1, 1, 0}}};

TEST_F(GlSkyPassRenderTest, TheColourRunsFromTheHorizonUpToTheTop) {
    camera(kPlainSky);
    renderer_->render(scene());
    const engine::GlRenderer::Capture frame = renderer_->capture();
    // Up the middle column the sky gets bluer and darker, step by step.
    int lastBlueness = -1000;
    for (int y = 20; y < 300; y += 40) {
        const glm::u8vec4 p = frame.at(100, y);
        const int blueness = int(p.b) - int(p.r);
        EXPECT_GT(blueness, lastBlueness) << "at row " << y;
        lastBlueness = blueness;
    }
    const glm::u8vec4 low = frame.at(100, 10), high = frame.at(100, 295);
    EXPECT_GT(low.r, 200) << "the horizon colour low down";
    EXPECT_LT(high.r, 60) << "the top colour at the top";
    EXPECT_GT(high.b, 200);
    // Level across a row: the gradient goes by elevation, not by bearing.
    EXPECT_NEAR(frame.at(20, 150).r, frame.at(180, 150).r, 6);
}

TEST_F(GlSkyPassRenderTest, SurfacesCoverTheSkyAndDetailOffLeavesTheClearColour) {
    camera(kPlainSky);
    engine::GameObject& box = scene().createObject("box");
    box.transform().setPosition({0, -3, 10});
    box.data() = {{"mesh", {{"type", "box"}, {"size", {20, 4, 1}}}},
                  {"material", {{"color", {0.0, 1.0, 0.0}}, {"kind", "unlit"}}}};
    renderer_->render(scene());
    engine::GlRenderer::Capture frame = renderer_->capture();
    EXPECT_EQ(frame.at(100, 40), glm::u8vec4(0, 255, 0, 255)) << "the box, not the sky, low down";
    EXPECT_GT(frame.at(100, 250).b, 150) << "the sky above it";

    renderer_->setSurfaceDetail(false);
    renderer_->render(scene());
    frame = renderer_->capture();
    EXPECT_EQ(frame.at(100, 40), glm::u8vec4(0, 255, 0, 255));
    const glm::u8vec4 above = frame.at(100, 250);
    EXPECT_EQ(glm::ivec3(above.r, above.g, above.b), glm::ivec3(0, 0, 0)) << "the clear colour";
}

TEST_F(GlSkyPassRenderTest, CloudsVaryAlongTheHorizonAndDrift) {
    json sky = kPlainSky;
    sky["top"] = {0.1, 0.3, 0.9};
    sky["horizon"] = {0.1, 0.3, 0.9};
    sky["clouds"] = {1, 1, 1, 1};
    sky["cloudBand"] = {-12, 12};
    sky["cloudSize"] = 10;
    sky["cloudSpeed"] = 2;
    camera(sky);
    renderer_->render(scene());
    const engine::GlRenderer::Capture first = renderer_->capture();
    std::set<int> shades;
    int white = 0, blue = 0;
    for (int x = 0; x < 200; x += 2) {
        const glm::u8vec4 p = first.at(x, 150);
        shades.insert(p.r / 16);
        white += p.r > 200;
        blue += p.r < 60;
    }
    EXPECT_GT(white, 0) << "some cloud on the horizon";
    EXPECT_GT(blue, 0) << "and some clear sky between the clouds";
    EXPECT_GE(shades.size(), 4u) << "soft cloud edges";

    runSeconds(3.0);
    renderer_->render(scene());
    const engine::GlRenderer::Capture later = renderer_->capture();
    int changed = 0;
    for (int x = 0; x < 200; x += 2)
        changed += std::abs(int(later.at(x, 150).r) - int(first.at(x, 150).r)) > 20;
    EXPECT_GT(changed, 10) << "the clouds have moved";
}

} // namespace

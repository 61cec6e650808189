// The OpenGL renderer under a real context (run under `xvfb-run -a`; skipped without a
// display): a scene of a few coloured primitives is drawn and the pixels of the frame and of
// its PNG screenshot are checked where each object stands, using the camera's own projection
// to find them.
#include "support/WindowFixture.h"

#include "engine/render/GlRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <epoxy/gl.h>
#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Each test gets a real window and a renderer bound to it, draws the scene through that renderer,
// then reads pixels back from the captured frame. The helpers turn world points into pixels, so
// expected positions follow the camera instead of being written down by hand.
class GlRendererRenderTest : public testsupport::WindowFixture {
protected:
    // The size is set in the constructor because that runs before SetUp. The tests rely on 270 by
    // 480 in their size checks and fixed sample points.
    GlRendererRenderTest() {
        windowConfig.width = 270;
        windowConfig.height = 480;
    }

    void SetUp() override {
        WindowFixture::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it has to be checked
        // here before the window is used.
        if (IsSkipped())
            return;
        std::string error;
        renderer_ = engine::GlRenderer::create(window(), &error);
        // A fatal failure in SetUp keeps the test body from running, so the tests use renderer_
        // without checking it.
        ASSERT_TRUE(renderer_) << error;
    }
    void TearDown() override {
        // The renderer was made from the fixture's window, so it goes before the base class tears
        // down.
        renderer_.reset();
        WindowFixture::TearDown();
    }

    // Returns the new object so that the caller can still turn it, as the light and the plane
    // need.
    engine::GameObject& add(const std::string& name, glm::vec3 position, json data) {
        engine::GameObject& o = scene().createObject(name);
        o.transform().setPosition(position);
        o.data() = std::move(data);
        return o;
    }

    // The test scene: a camera looking along +Z at a few primitives, lit from the left.
    void buildScene() {
        add("Main Camera", {0, 0, -10},
            {{"camera", {{"fov", 60}, {"near", 0.3}, {"far", 100}, {"clearColor", {0.2, 0.4, 0.6, 1}}}}});
        engine::GameObject& light =
            add("Directional Light", {0, 5, 0},
                {{"light", {{"color", {1, 1, 1}}, {"intensity", 1}, {"ambient", 0.2}}}});
        light.transform().setEulerAngles({0, 90, 0}); // shines towards +X
        add("red box", {-1.5f, 1.5f, 0},
            {{"mesh", {{"type", "box"}, {"size", 1}}},
             {"material", {{"color", {1, 0, 0}}, {"kind", "unlit"}}}});
        add("white ball", {1.5f, 1.5f, 0},
            {{"mesh", {{"type", "sphere"}, {"size", 1.6}}},
             {"material", {{"color", {1, 1, 1}}, {"shininess", 0}}}});
        // A one-sided plane turned to face the camera: it shows only if front faces are the ones kept.
        engine::GameObject& plane = add("yellow plane", {-1.5f, -1.5f, 0},
                                        {{"mesh", {{"type", "plane"}, {"size", 1}}},
                                         {"material", {{"color", {1, 1, 0}}, {"kind", "unlit"}}}});
        // Minus 90 degrees about X takes +Y to -Z, which is towards the camera at z = -10.
        plane.transform().setRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
        add("green box", {1.5f, -1.5f, 3},
            {{"mesh", {{"type", "box"}, {"size", 2}}},
             {"material", {{"color", {0, 1, 0}}, {"kind", "unlit"}}}});
        // Glass in front of the green box: drawn after the opaque surfaces, blended over them.
        add("glass pane", {1.5f, -1.5f, 0},
            {{"mesh", {{"type", "box"}, {"size", {1, 1, 0.1}}}},
             {"material", {{"color", {0, 0, 1, 0.5}}, {"kind", "glass"}}}});
    }

    // Where a world point shows on screen, in whole pixels.
    glm::ivec2 pixelOf(glm::vec3 world) const {
        // Uses the camera of the last render, so a frame must be drawn first, and drawn again
        // after a resize. The result counts rows from the bottom, as Capture::at does.
        glm::vec3 s = renderer_->lastCamera().worldToScreenPoint(world);
        return {int(s.x), int(s.y)};
    }
    static std::string describe(glm::u8vec4 c) { return fmt::format("({}, {}, {})", c.r, c.g, c.b); }
    static bool near(glm::u8vec4 c, glm::ivec3 expected, int tolerance) {
        // The channels are promoted to int before subtracting, so a difference may be negative.
        // The tolerance is inclusive, and alpha is not compared.
        return std::abs(c.r - expected.r) <= tolerance && std::abs(c.g - expected.g) <= tolerance &&
               std::abs(c.b - expected.b) <= tolerance;
    }

    std::unique_ptr<engine::GlRenderer> renderer_;
};

TEST_F(GlRendererRenderTest, DrawsColouredLitAndTransparentPrimitivesWhereTheyStand) {
    buildScene();
    renderer_->render(scene());
    // Two boxes, the ball, the plane and the glass pane make five; the camera and the light have
    // no mesh.
    EXPECT_EQ(renderer_->lastDrawCount(), 5u);
    engine::GlRenderer::Capture frame = renderer_->capture();
    // Fatal, because the sample points below reach (267, 477) and would fall outside a smaller
    // frame.
    ASSERT_EQ(frame.width, 270);
    ASSERT_EQ(frame.height, 480);
    EXPECT_EQ(renderer_->screenSize(), glm::ivec2(270, 480));

    // The scene's clear colour in bytes: 0.2, 0.4 and 0.6 times 255 give 51, 102 and 153. The
    // points checked are two opposite corners and the centre, which lies in the gap between the
    // objects.
    const glm::ivec3 clear(51, 102, 153);
    for (glm::ivec2 p : {glm::ivec2(2, 2), glm::ivec2(267, 477), glm::ivec2(135, 240)})
        EXPECT_TRUE(near(frame.at(p.x, p.y), clear, 2))
            << "clear colour at " << p.x << "," << p.y << ": " << describe(frame.at(p.x, p.y));

    // The box has size 1 and stands at z = 0, so z = -0.5 is the middle of the face turned to the
    // camera.
    glm::u8vec4 red = frame.at(pixelOf({-1.5f, 1.5f, -0.5f}).x, pixelOf({-1.5f, 1.5f, -0.5f}).y);
    EXPECT_TRUE(near(red, {255, 0, 0}, 2)) << "red box: " << describe(red);

    glm::ivec2 plane = pixelOf({-1.5f, -1.5f, 0});
    EXPECT_TRUE(near(frame.at(plane.x, plane.y), {255, 255, 0}, 2))
        << "a plane facing the camera is drawn: " << describe(frame.at(plane.x, plane.y));

    // The ball is lit from its left (-X) side and in shade on its right.
    glm::ivec2 lit = pixelOf({1.5f - 0.6f, 1.5f, -0.4f}), shade = pixelOf({1.5f + 0.6f, 1.5f, -0.4f});
    glm::u8vec4 litColour = frame.at(lit.x, lit.y), shadeColour = frame.at(shade.x, shade.y);
    EXPECT_GT(litColour.r, 150) << describe(litColour);
    EXPECT_LT(shadeColour.r, 80) << describe(shadeColour);
    // The ambient of 0.2 alone would give white about 0.2 * 255 = 51, which lies between the two
    // bounds on the shaded side.
    EXPECT_GT(shadeColour.r, 30) << "ambient light keeps the shade from black: " << describe(shadeColour);
    EXPECT_TRUE(litColour.r == litColour.g && litColour.g == litColour.b)
        << "white stays white under white light";

    // The green box on its own, and seen through the blue glass: green shows through, tinted.
    glm::ivec2 bare = pixelOf({0.7f, -0.7f, 2});
    // This point is near the upper left corner of the green box's front face at z = 2. The line of
    // sight to it crosses the pane's depth at about (0.58, -0.58), clear of the glass, which
    // starts at x = 1.
    EXPECT_TRUE(near(frame.at(bare.x, bare.y), {0, 255, 0}, 2)) << describe(frame.at(bare.x, bare.y));
    glm::ivec2 behindGlass = pixelOf({1.5f, -1.5f, -0.05f});
    glm::u8vec4 through = frame.at(behindGlass.x, behindGlass.y);
    // The bounds are wide because only the blending matters here, not the exact glass shading. An
    // even mix at alpha 0.5 would leave green near 128.
    EXPECT_GT(through.g, 60) << "the box shows through the glass: " << describe(through);
    EXPECT_LT(through.g, 230) << "the glass dims it: " << describe(through);
    EXPECT_GT(through.b, 30) << "and tints it blue: " << describe(through);
}

TEST_F(GlRendererRenderTest, ScreenshotIsAPngOfTheLastFrame) {
    EXPECT_NE(renderer_->saveScreenshot(tempDir() / "none.png"), "") << "nothing drawn yet";
    buildScene();
    renderer_->render(scene());
    const std::filesystem::path file = tempDir() / "shot.png";
    ASSERT_EQ(renderer_->saveScreenshot(file), "");

    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine, so the lambda can index
    // them directly. The conversion makes a new surface, so the loaded one can be freed at once.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 270);
    EXPECT_EQ(rgba->h, 480);
    // Screen row 0 maps to image row 479. Stepping by pitch rather than width * 4 allows for
    // padding at the end of a row.
    auto pixel = [&](glm::ivec2 screen) {
        // Image rows run top-down, screen points bottom-up.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + (rgba->h - 1 - screen.y) * rgba->pitch;
        const uint8_t* p = row + screen.x * 4;
        return glm::u8vec4(p[0], p[1], p[2], p[3]);
    };
    glm::u8vec4 red = pixel(pixelOf({-1.5f, 1.5f, -0.5f}));
    EXPECT_TRUE(near(red, {255, 0, 0}, 2)) << describe(red);
    EXPECT_EQ(red.a, 255);
    glm::u8vec4 corner = pixel({1, 1});
    EXPECT_TRUE(near(corner, {51, 102, 153}, 2)) << describe(corner);
    SDL_FreeSurface(rgba);

    // A folder that does not exist must be reported through the return value, even though a frame
    // is ready to save.
    EXPECT_NE(renderer_->saveScreenshot(tempDir() / "no-such-dir" / "x.png"), "");
}

TEST_F(GlRendererRenderTest, FollowsTheWindowSizeAndTheCameraAspect) {
    buildScene();
    renderer_->render(scene());
    SDL_SetWindowSize(window()->handle(), 200, 200);
    SDL_PumpEvents();
    // Resizing is only a request to the display, which may refuse it or apply it late; the checks
    // below mean nothing at another size.
    if (window()->drawableSize() != glm::ivec2(200, 200))
        GTEST_SKIP() << "the display did not resize the window";
    renderer_->render(scene());
    engine::GlRenderer::Capture frame = renderer_->capture();
    EXPECT_EQ(frame.width, 200);
    EXPECT_EQ(frame.height, 200);
    // The aspect was 270 / 480 = 0.5625 before. The red box is then looked up again through the
    // new projection.
    EXPECT_FLOAT_EQ(renderer_->lastCamera().aspect(), 1.0f);
    glm::ivec2 p = pixelOf({-1.5f, 1.5f, -0.5f});
    EXPECT_TRUE(near(frame.at(p.x, p.y), {255, 0, 0}, 2)) << describe(frame.at(p.x, p.y));
}

TEST_F(GlRendererRenderTest, ManyItemsOfOneMeshDrawInOneCallEachInItsColourAndPlace) {
    add("Main Camera", {0, 0, -10}, {{"camera", {{"clearColor", {0, 0, 0, 1}}}}});
    std::vector<std::pair<glm::vec3, glm::ivec3>> boxes;
    for (int i = 0; i < 24; ++i) {
        // Four columns by six rows; i / 4 is meant as integer division. Centres 1.2 apart leave
        // gaps of 0.4 between boxes of 0.8. Box 5 stands at (-0.6, -1.8).
        const glm::vec3 at(float(i % 4) * 1.2f - 1.8f, float(i / 4) * 1.2f - 3.0f, 0.0f);
        // A different colour for each box, so instance data given to the wrong box would show. Box
        // 5 gets (50, 205, 185); the last, i = 23, gets (230, 25, 83), so no channel leaves 0 to
        // 255.
        const glm::ivec3 colour(i * 10, 255 - i * 10, (i * 37) % 256);
        add("box" + std::to_string(i), at,
            {{"mesh", {{"type", "box"}, {"size", 0.8}}},
             {"material",
              {{"color", {colour.r / 255.0, colour.g / 255.0, colour.b / 255.0}}, {"kind", "unlit"}}}});
        boxes.emplace_back(at, colour);
    }
    renderer_->render(scene());
    // The draw count is of items, while the scene draw calls below count batches, so 24 and 1
    // belong together.
    EXPECT_EQ(renderer_->lastDrawCount(), 24u);
    EXPECT_EQ(renderer_->lastSceneDrawCalls(), 1u) << "one instanced call for the one mesh";
    const engine::GlRenderer::Capture frame = renderer_->capture();
    for (const auto& [at, colour] : boxes) {
        const glm::ivec2 p = pixelOf(at - glm::vec3(0, 0, 0.4f));
        EXPECT_TRUE(near(frame.at(p.x, p.y), colour, 2))
            << at.x << "," << at.y << ": " << describe(frame.at(p.x, p.y));
    }
}

TEST_F(GlRendererRenderTest, AnEmptySceneIsTheDefaultClearColour) {
    renderer_->render(scene());
    engine::GlRenderer::Capture frame = renderer_->capture();
    // With no camera in the scene, the background is expected to match a default-constructed
    // Camera. Rounding comes before the conversion to integers, which would otherwise cut the
    // fraction off.
    const glm::vec4 c = engine::Camera().clearColor * 255.0f;
    EXPECT_TRUE(near(frame.at(100, 100), glm::ivec3(glm::round(glm::vec3(c))), 2))
        << describe(frame.at(100, 100));
    EXPECT_EQ(renderer_->lastDrawCount(), 0u);
}

// What the window shows is the frame itself: its back buffer, read before the swap, holds the
// same pixels as the frame the renderer keeps (every row, the right way up, colours untouched).
TEST_F(GlRendererRenderTest, TheWindowGetsTheFramePixelForPixel) {
    buildScene();
    renderer_->render(scene());
    const engine::GlRenderer::Capture frame = renderer_->capture();
    ASSERT_EQ(frame.width, 270);
    ASSERT_EQ(frame.height, 480);
    std::vector<uint8_t> shown(size_t(frame.width) * size_t(frame.height) * 4);
    // The raw GL calls below act on whichever context is current.
    window()->makeCurrent();
    // Framebuffer 0 is the window's own. Its back buffer is undefined after a swap, so no swap may
    // come between render and this read.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    // Alignment 1 rules out row padding, so rows lie exactly width * 4 bytes apart, as the buffer
    // size and the index below assume.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, shown.data());
    size_t differing = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const uint8_t* s = &shown[(size_t(y) * size_t(frame.width) + size_t(x)) * 4];
            const glm::u8vec4 f = frame.at(x, y); // bottom-left origin, like GL's rows
            // Alpha is left out, since only the visible colour has to match. Differences are
            // counted so that a bad frame gives one message instead of up to 129600.
            if (s[0] != f.r || s[1] != f.g || s[2] != f.b)
                ++differing;
        }
    EXPECT_EQ(differing, 0u) << "of " << frame.width * frame.height << " pixels";
}

} // namespace

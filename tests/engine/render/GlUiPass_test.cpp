// The interface pass under a real context (run under `xvfb-run -a`; skipped without a display).
// Each case draws a small UiDrawList over a black clear colour and looks at pixels: rounded
// corners leave the background (with anti-aliased pixels on the curve) while the centre has the
// rect's colour; an inner border; both ends of both gradients; fills of every method cut where
// their amount says; clips cut and are restored; image files (PNG written here, SVG drawn at the
// size shown) and pictures in memory land where they are drawn, the right way up, tinted,
// grayed and turned; a file that cannot be decoded is logged once and skipped; text in both
// scripts lies in its box as aligned; the interface lies over the 3D picture.
#include "support/TestImages.h"
#include "support/WindowFixture.h"

#include "engine/render/GlRenderer.h"
#include "engine/render/GlUiPass.h"
#include "engine/render/UiDrawList.h"
#include "engine/text/TextCache.h"
#include "engine/text/TextRasterizer.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

using engine::UiDrawCommand;
using engine::UiDrawKind;

// Fixture for the interface pass: a test fills `list_` through `rect`, `image` or `add`, calls
// `draw` to render a frame and read it back, then probes pixels. Coordinates are screen points
// with the origin at the bottom left, so a larger y is higher up the picture.
class GlUiPassRenderTest : public testsupport::WindowFixture {
protected:
    // Set in the constructor so that the size is in place before SetUp runs. The tests'
    // coordinates and their pixel loops up to x 320 count on it.
    GlUiPassRenderTest() {
        windowConfig.width = 320;
        windowConfig.height = 240;
    }

    void SetUp() override {
        WindowFixture::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so this one has to
        // stop by itself before it asks for a renderer.
        if (IsSkipped())
            return;
        std::string error;
        renderer_ = engine::GlRenderer::create(window(), &error);
        ASSERT_TRUE(renderer_) << error;
        // The renderer is handed the address of the member, so tests can clear and refill the list
        // between frames without registering it again.
        renderer_->setUiDrawList(&list_);
        // The black clear colour is what lets `black` stand for "nothing was drawn here", and it
        // makes half-transparent results easy to work out.
        engine::GameObject& camera = scene().createObject("Main Camera");
        camera.data() = {{"camera", {{"clearColor", {0, 0, 0, 1}}}}};
    }
    // Order matters: the renderer goes first, while the window still exists and before the cache
    // it was pointed at; the cache goes before the rasterizer it was built on. After a skipped
    // SetUp the pointers are null and the resets do nothing.
    void TearDown() override {
        renderer_.reset();
        cache_.reset();
        raster_.reset();
        WindowFixture::TearDown();
    }

    // Called by the tests that need glyphs rather than from SetUp, so that a test can also see
    // what the pass does with text when no cache is set.
    void useFonts() {
        engine::FontTable::Load load =
            engine::FontTable::load(std::filesystem::path(TANKORB_SOURCE_ASSETS) / "fonts.json");
        ASSERT_TRUE(load.value) << load.error;
        raster_ = std::make_unique<engine::TextRasterizer>(std::move(*load.value));
        cache_ = std::make_unique<engine::TextCache>(*raster_, 16);
        renderer_->setTextCache(cache_.get());
    }

    // Adds a box whose `position` is its bottom-left corner. The command is returned by reference
    // so that the test can set radius, border, gradient or fill on it; the tests do so before they
    // add another command.
    UiDrawCommand& rect(glm::vec2 position, glm::vec2 size, glm::vec4 color) {
        UiDrawCommand& c = list_.add(UiDrawKind::Rect);
        c.position = position;
        c.size = size;
        c.color = color;
        return c;
    }
    // Like `rect`, but for a picture file. The tests put their files under `tempDir()` and pass
    // the path relative to it, such as "UI/quad.png".
    UiDrawCommand& image(glm::vec2 position, glm::vec2 size, std::string path) {
        UiDrawCommand& c = list_.add(UiDrawKind::Image);
        c.position = position;
        c.size = size;
        c.texturePath = std::move(path);
        return c;
    }

    // Rendering leaves the list's commands in place: a second call draws the same picture again,
    // so a test that wants a different one clears the list first.
    engine::GlRenderer::Capture draw() {
        renderer_->render(scene());
        return renderer_->capture();
    }

    static std::string describe(glm::u8vec4 c) { return fmt::format("({}, {}, {})", c.r, c.g, c.b); }
    // Compares the three colour channels and ignores alpha. The bytes are promoted to int before
    // the subtraction, so a channel below the expected value gives a negative difference and does
    // not wrap.
    static bool near(glm::u8vec4 c, glm::ivec3 expected, int tolerance = 2) {
        return std::abs(c.r - expected.r) <= tolerance && std::abs(c.g - expected.g) <= tolerance &&
               std::abs(c.b - expected.b) <= tolerance;
    }
    static bool black(glm::u8vec4 c) { return c.r < 3 && c.g < 3 && c.b < 3; }

    // A 2 x 2 picture: red, green on top; blue, white below.
    const std::vector<uint8_t> quad_ = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};

    // The members are declared in order of dependence, so their implicit destruction, which runs
    // in reverse, follows the same order as TearDown.
    engine::UiDrawList list_;
    std::unique_ptr<engine::TextRasterizer> raster_;
    std::unique_ptr<engine::TextCache> cache_;
    std::unique_ptr<engine::GlRenderer> renderer_;
};

// The box covers x 40 to 139 and y 40 to 99. With radius 20 the lower-left arc is centred on (60,
// 60); the middle of pixel (41, 41) is 18.5 away from that on both axes, about 26 in all, so it
// lies outside the curve and must show the background.
TEST_F(GlUiPassRenderTest, RoundedCornersAreBackgroundAndAntiAliasedWhileTheCentreIsTheColour) {
    UiDrawCommand& c = rect({40, 40}, {100, 60}, {1, 0, 0, 1});
    c.radius = 20;
    rect({200, 40}, {60, 60}, {0, 1, 0, 1}); // square corners, for comparison
    const auto frame = draw();
    EXPECT_TRUE(near(frame.at(90, 70), {255, 0, 0})) << describe(frame.at(90, 70));
    // Column 90 is between the two rounded corners (x 60 to 119 is straight), so the lowest row of
    // the box is fully covered there.
    EXPECT_TRUE(near(frame.at(90, 40), {255, 0, 0}))
        << "the straight bottom edge: " << describe(frame.at(90, 40));
    for (glm::ivec2 corner :
         {glm::ivec2(41, 41), glm::ivec2(138, 41), glm::ivec2(41, 98), glm::ivec2(138, 98)})
        EXPECT_TRUE(black(frame.at(corner.x, corner.y)))
            << corner.x << "," << corner.y << ": " << describe(frame.at(corner.x, corner.y));
    // The 20 x 20 square at the lower left holds that corner's whole arc. Red strictly between 15
    // and 240 is neither background nor full colour, so it counts pixels that the curve crosses; a
    // hard-edged corner would give none.
    int partial = 0;
    for (int y = 40; y < 60; ++y)
        for (int x = 40; x < 60; ++x) {
            const int r = frame.at(x, y).r;
            partial += r > 15 && r < 240;
        }
    EXPECT_GE(partial, 10) << "pixels on the curve are partly covered";
    EXPECT_TRUE(near(frame.at(201, 41), {0, 255, 0})) << "no radius, no rounding";
    EXPECT_TRUE(black(frame.at(199, 70))) << "nothing outside the box";
    // The green box ends at x 259, so 260 is the first column past it, as 199 is the last one
    // before it.
    EXPECT_TRUE(black(frame.at(260, 70))) << "nothing outside the box";
}

// The border is taken out of the box and not added around it: x 40 to 43 is blue, x 46 is already
// the fill, and x 38 stays background. The edge probes sit mid-side, away from the rounded
// corners.
TEST_F(GlUiPassRenderTest, AnInnerBorderRunsAlongTheEdge) {
    UiDrawCommand& c = rect({40, 40}, {100, 60}, {1, 0, 0, 1});
    c.borderWidth = 4;
    c.borderColor = {0, 0, 1, 1};
    c.radius = 8;
    const auto frame = draw();
    for (glm::ivec2 edge : {glm::ivec2(41, 70), glm::ivec2(138, 70), glm::ivec2(90, 41), glm::ivec2(90, 98)})
        EXPECT_TRUE(near(frame.at(edge.x, edge.y), {0, 0, 255}))
            << edge.x << "," << edge.y << ": " << describe(frame.at(edge.x, edge.y));
    EXPECT_TRUE(near(frame.at(46, 70), {255, 0, 0})) << "inside the border: " << describe(frame.at(46, 70));
    EXPECT_TRUE(near(frame.at(90, 70), {255, 0, 0}));
    EXPECT_TRUE(black(frame.at(38, 70)));
}

// The vertical gradient starts at the top, which is the larger y, hence start row 98 and end row
// 41. The middle of row 98 is 1.5 points into a 60-point run, or 2.5 percent, which leaves red
// near 249 and blue near 6; the limits of 240 and 15 allow for that.
TEST_F(GlUiPassRenderTest, GradientsRunFromTheirColourToTheirEnd) {
    struct Case {
        bool vertical;
        glm::ivec2 start, end; // pixels near where the colour and the end colour should be
    };
    for (const Case& c : {Case{true, {90, 98}, {90, 41}}, Case{false, {41, 70}, {138, 70}}}) {
        SCOPED_TRACE(c.vertical ? "top to bottom" : "left to right");
        // Without this the second case would be drawn together with the first case's box.
        list_.clear();
        UiDrawCommand& g = rect({40, 40}, {100, 60}, {1, 0, 0, 1});
        g.gradient = true;
        g.gradientVertical = c.vertical;
        g.gradientEnd = {0, 0, 1, 1};
        const auto frame = draw();
        const glm::u8vec4 start = frame.at(c.start.x, c.start.y), end = frame.at(c.end.x, c.end.y);
        EXPECT_GT(start.r, 240) << describe(start);
        EXPECT_LT(start.b, 15) << describe(start);
        EXPECT_GT(end.b, 240) << describe(end);
        EXPECT_LT(end.r, 15) << describe(end);
        // Halfway between the probes both colours should be near 128. The rounding of the midpoint
        // and the half-pixel offset shift it by a few levels, well within 12.
        const glm::u8vec4 middle = frame.at((c.start.x + c.end.x) / 2, (c.start.y + c.end.y) / 2);
        EXPECT_NEAR(middle.r, 128, 12) << describe(middle);
        EXPECT_NEAR(middle.b, 128, 12) << describe(middle);
    }
}

// Probes the four quadrant centres for each fill, so a wrong origin or direction lights the wrong
// quadrant instead of passing on the amount of lit area alone.
TEST_F(GlUiPassRenderTest, FillsCutWhereTheirAmountSays) {
    using M = engine::UiFillMethod;
    // A 100 x 100 box at (100, 60); the four quadrants' centres, screen points.
    const glm::ivec2 topLeft(125, 135), topRight(175, 135), bottomLeft(125, 85), bottomRight(175, 85);
    struct Case {
        const char* what;
        engine::UiFill fill;
        std::vector<glm::ivec2> shown, hidden;
    };
    // A fill is given as method, amount, origin and clockwise flag. Origin 0 is the left, the top
    // or the top for horizontal, vertical and radial fills; 1 is the opposite side for the
    // straight ones, and 2 is the bottom for radial. Half a turn clockwise from the bottom passes
    // the left side up to the top, so it shows the two left quadrants.
    const Case cases[] = {
        {"from the left", {M::Horizontal, 0.5f, 0, true}, {topLeft, bottomLeft}, {topRight, bottomRight}},
        {"from the right", {M::Horizontal, 0.5f, 1, true}, {topRight, bottomRight}, {topLeft, bottomLeft}},
        {"from the top", {M::Vertical, 0.5f, 0, true}, {topLeft, topRight}, {bottomLeft, bottomRight}},
        {"from the bottom", {M::Vertical, 0.5f, 1, true}, {bottomLeft, bottomRight}, {topLeft, topRight}},
        {"radial from the top, clockwise",
         {M::Radial, 0.25f, 0, true},
         {topRight},
         {topLeft, bottomLeft, bottomRight}},
        {"radial from the top, anticlockwise",
         {M::Radial, 0.25f, 0, false},
         {topLeft},
         {topRight, bottomLeft, bottomRight}},
        {"radial from the bottom, half",
         {M::Radial, 0.5f, 2, true},
         {topLeft, bottomLeft},
         {topRight, bottomRight}},
        {"nothing", {M::Horizontal, 0.0f, 0, true}, {}, {topLeft, topRight, bottomLeft, bottomRight}},
        {"all", {M::Radial, 1.0f, 0, true}, {topLeft, topRight, bottomLeft, bottomRight}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list_.clear();
        rect({100, 60}, {100, 100}, {1, 1, 1, 1}).fill = c.fill;
        const auto frame = draw();
        for (glm::ivec2 p : c.shown)
            EXPECT_TRUE(near(frame.at(p.x, p.y), {255, 255, 255})) << p.x << "," << p.y;
        for (glm::ivec2 p : c.hidden)
            EXPECT_TRUE(black(frame.at(p.x, p.y))) << p.x << "," << p.y;
    }
    // A horizontal fill of 0.5 covers exactly half of a row.
    list_.clear();
    rect({100, 60}, {100, 100}, {1, 1, 1, 1}).fill = {M::Horizontal, 0.5f, 0, true};
    image({100, 170}, {100, 40}, "").fill = {M::Horizontal, 0.5f, 0, true}; // no picture: nothing
    const auto frame = draw();
    // The scan runs 10 columns past the box on both sides. Half of the 100 columns from x 100
    // gives x 100 to 149, so a cut that is off by one column changes the count.
    int lit = 0;
    for (int x = 90; x < 210; ++x)
        lit += frame.at(x, 110).r > 127;
    EXPECT_EQ(lit, 50);
    // This point is in the left half of the image's box, the half the fill keeps, so the fill is
    // not what leaves it black.
    EXPECT_TRUE(black(frame.at(120, 190)));
}

// Clips nest: pushing intersects with the clip in force, and popping brings the previous one back.
// The boxes are wider than the clips around them, so the probes on either side of a clip's edge
// tell which clip applied to which command.
TEST_F(GlUiPassRenderTest, ClipsCutAndAreRestoredWhenPopped) {
    list_.pushClip({0, 0}, {200, 240});
    list_.pushClip({60, 0}, {40, 240}); // intersected: x 60..100
    rect({40, 40}, {100, 60}, {1, 0, 0, 1});
    list_.popClip();
    rect({150, 40}, {100, 60}, {0, 1, 0, 1}); // cut by the outer clip at x 200
    list_.popClip();
    rect({40, 150}, {100, 40}, {0, 0, 1, 1}); // no clip at all
    // A clip of zero size must count as a clip that lets nothing through, not as the absence of
    // one; the white box after it would otherwise cover the bottom of the frame.
    list_.pushClip({10, 10}, {0, 0});         // an empty clip hides everything
    rect({0, 0}, {320, 30}, {1, 1, 1, 1});
    list_.popClip();
    const auto frame = draw();
    EXPECT_TRUE(black(frame.at(50, 70))) << describe(frame.at(50, 70));
    EXPECT_TRUE(near(frame.at(80, 70), {255, 0, 0})) << describe(frame.at(80, 70));
    EXPECT_TRUE(black(frame.at(120, 70)));
    EXPECT_TRUE(near(frame.at(190, 70), {0, 255, 0}));
    EXPECT_TRUE(black(frame.at(210, 70))) << "the outer clip still cuts after the inner one is popped";
    // Columns 50 and 130 are both outside the inner clip's 60 to 100, so this box would lose them
    // if that clip were still in force.
    EXPECT_TRUE(near(frame.at(50, 170), {0, 0, 255}));
    EXPECT_TRUE(near(frame.at(130, 170), {0, 0, 255}));
    EXPECT_TRUE(black(frame.at(20, 15))) << "an empty clip hides all";
    // The scissor does not outlive the pass: the frame is shown whole.
    EXPECT_EQ(frame.width, 320);
}

// Draws the same 2 x 2 picture four ways in one frame. Its four different texels make a flip, a
// swap of axes or a wrong turn show up as a wrong colour in some quadrant.
TEST_F(GlUiPassRenderTest, AnImageFileIsDrawnWhereItIsTheRightWayUpTintedGrayedAndTurned) {
    ASSERT_EQ(testsupport::writePng(tempDir() / "UI" / "quad.png", 2, 2, quad_), "");
    image({20, 20}, {80, 80}, "UI/quad.png");
    image({120, 20}, {80, 80}, "UI/quad.png").color = {1, 1, 1, 0.5f};
    image({220, 20}, {80, 80}, "UI/quad.png").grayed = true;
    // The turn is about the box's centre, so the square still covers the same 80 x 80 area and can
    // be probed at its quadrant centres.
    image({120, 130}, {80, 80}, "UI/quad.png").rotation = 90; // a quarter turn anticlockwise
    const auto frame = draw();
    // Quadrant centres of the first: half a pixel from the texel centres, so within a few levels.
    const int t = 6;
    // A texel spans 40 pixels here, so being half a pixel off its centre mixes in about 0.5/40 of
    // the neighbour, roughly 3 levels of 255 along an axis.
    EXPECT_TRUE(near(frame.at(40, 80), {255, 0, 0}, t)) << describe(frame.at(40, 80));
    EXPECT_TRUE(near(frame.at(80, 80), {0, 255, 0}, t)) << describe(frame.at(80, 80));
    EXPECT_TRUE(near(frame.at(40, 40), {0, 0, 255}, t)) << describe(frame.at(40, 40));
    EXPECT_TRUE(near(frame.at(80, 40), {255, 255, 255}, t)) << describe(frame.at(80, 40));
    EXPECT_TRUE(black(frame.at(18, 60))) << "nothing left of it";
    EXPECT_TRUE(black(frame.at(102, 60))) << "nothing right of it";
    // Half opacity over black.
    EXPECT_TRUE(near(frame.at(140, 80), {128, 0, 0}, t)) << describe(frame.at(140, 80));
    // Grayed: the luminance of red.
    const glm::u8vec4 gray = frame.at(240, 80);
    // 76 is 0.299 x 255, the usual luma weight of red; a plain average of the channels would give
    // 85 and fail.
    EXPECT_TRUE(near(gray, {76, 76, 76}, t)) << describe(gray);
    // Turned a quarter anticlockwise: the top-left red goes to the bottom left.
    EXPECT_TRUE(near(frame.at(140, 150), {255, 0, 0}, t)) << describe(frame.at(140, 150));
    EXPECT_TRUE(near(frame.at(140, 190), {0, 255, 0}, t)) << describe(frame.at(140, 190));
    EXPECT_TRUE(near(frame.at(180, 150), {0, 0, 255}, t)) << describe(frame.at(180, 150));
    // Tint, graying and rotation belong to the command and not to the texture, so four draws of
    // one path share a single upload.
    EXPECT_EQ(renderer_->uiPass().fileTextureCount(), 1u) << "one texture for the path";
}

// The first frame fixes a 10 x 10 texture for the path; the second shows the same path at 200 x
// 200 and must replace that texture with a larger one instead of stretching it. In SVG y runs
// downwards, so the green rectangle without a y is the top half.
TEST_F(GlUiPassRenderTest, AnSvgIsDrawnAgainWhenShownLarger) {
    writeFile("UI/dot.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                            "<rect width=\"10\" height=\"5\" fill=\"#00ff00\"/>"
                            "<rect y=\"5\" width=\"10\" height=\"5\" fill=\"#ff0000\"/></svg>");
    image({10, 10}, {10, 10}, "UI/dot.svg");
    draw();
    EXPECT_EQ(renderer_->uiPass().fileTextureSize("UI/dot.svg"), glm::ivec2(10, 10));
    list_.clear();
    image({100, 20}, {200, 200}, "UI/dot.svg");
    const auto frame = draw();
    const glm::ivec2 size = renderer_->uiPass().fileTextureSize("UI/dot.svg");
    // A lower bound, because the pass may choose a texture larger than the size shown; the next
    // check keeps it square like the drawing.
    EXPECT_GE(size.x, 200);
    EXPECT_EQ(size.x, size.y);
    EXPECT_TRUE(near(frame.at(200, 170), {0, 255, 0})) << "top half: " << describe(frame.at(200, 170));
    EXPECT_TRUE(near(frame.at(200, 70), {255, 0, 0})) << "bottom half: " << describe(frame.at(200, 70));
    // The edge between the halves is sharp at the new size (no blur of a 10-pixel texture).
    EXPECT_GT(frame.at(200, 124).g, 240) << describe(frame.at(200, 124));
    // The halves meet at y 120. Stretching the 10-pixel texture would spread the change over rows
    // 110 to 130, leaving green at about 185 in row 124, so the limit of 240 on both sides needs
    // the redrawn texture.
    EXPECT_GT(frame.at(200, 116).r, 240) << describe(frame.at(200, 116));
}

// The height of 62 halves to 31 and then 15, so building the smaller levels has to cope with odd
// sizes as well as with a picture that is not square.
TEST_F(GlUiPassRenderTest, AnImageShownMuchSmallerAveragesItsPixelsThroughItsMipChain) {
    // 64 x 62 (not a power of two, odd halves): one-pixel columns alternating opaque red and blue,
    // and a second picture whose opaque white columns alternate with fully transparent ones.
    const int w = 64, h = 62;
    std::vector<uint8_t> stripes(size_t(w) * h * 4), clear(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Pixels are stored row by row with four bytes each, so pixel (x, y) starts at (y * w
            // + x) * 4.
            uint8_t* s = &stripes[(size_t(y) * w + x) * 4];
            uint8_t* c = &clear[(size_t(y) * w + x) * 4];
            const bool even = x % 2 == 0;
            s[0] = even ? 255 : 0, s[1] = 0, s[2] = even ? 0 : 255, s[3] = 255;
            // The transparent columns keep white in their colour bytes, so the expected gray comes
            // from averaging the cover alone: half cover of white over black is 128.
            c[0] = c[1] = c[2] = 255, c[3] = even ? 255 : 0;
        }
    ASSERT_EQ(testsupport::writePng(tempDir() / "UI" / "stripes.png", w, h, stripes), "");
    ASSERT_EQ(testsupport::writePng(tempDir() / "UI" / "clear.png", w, h, clear), "");
    image({20, 20}, {8, 8}, "UI/stripes.png");
    image({60, 20}, {8, 8}, "UI/clear.png");
    const auto frame = draw();
    // Each shown pixel covers 8 x 8 texels: half red, half blue; half white at half cover.
    const int t = 12;
    EXPECT_TRUE(near(frame.at(24, 24), {128, 0, 128}, t)) << describe(frame.at(24, 24));
    EXPECT_TRUE(near(frame.at(64, 24), {128, 128, 128}, t)) << describe(frame.at(64, 24));
}

// Covers both ways a file can fail: bytes that are not an image, and a path with no file. Neither
// may stop the commands that follow in the list.
TEST_F(GlUiPassRenderTest, AFileThatCannotBeDecodedIsLoggedOnceAndSkipped) {
    writeFile("UI/broken.png", "not a picture");
    image({20, 20}, {80, 80}, "UI/broken.png");
    image({120, 20}, {80, 80}, "UI/missing.png");
    rect({220, 20}, {80, 80}, {0, 1, 0, 1});
    // Together with the captured frame below this makes four frames. A failure that was not
    // remembered would be tried and logged again in each of them, giving four lines per file
    // instead of one.
    for (int i = 0; i < 3; ++i)
        draw();
    const auto frame = draw();
    EXPECT_TRUE(black(frame.at(60, 60)));
    EXPECT_TRUE(black(frame.at(160, 60)));
    EXPECT_TRUE(near(frame.at(260, 60), {0, 255, 0})) << "the commands after it are drawn";
    int broken = 0, missing = 0;
    for (const std::string& line : logLines()) {
        broken += line.find("\"UI/broken.png\"") != std::string::npos;
        missing += line.find("\"UI/missing.png\"") != std::string::npos;
    }
    EXPECT_EQ(broken, 1);
    EXPECT_EQ(missing, 1);
    // Failed files are not counted as textures, although the pass remembers them well enough not
    // to log them again.
    EXPECT_EQ(renderer_->uiPass().fileTextureCount(), 0u);
}

// Pictures held in memory come as raw RGBA or as encoded file bytes, and both must look the same
// on screen. Their textures are tied to the lifetime of the shared data.
TEST_F(GlUiPassRenderTest, PicturesInMemoryAreDrawnWhileTheyLive) {
    auto pixels = std::make_shared<engine::UiImageData>();
    pixels->width = 2;
    pixels->height = 2;
    pixels->rgba = quad_;
    ASSERT_EQ(testsupport::writePng(tempDir() / "quad.png", 2, 2, quad_), "");
    auto encoded = std::make_shared<engine::UiImageData>();
    encoded->encoded = testsupport::readBytes(tempDir() / "quad.png");
    encoded->format = "png";
    auto wrong = std::make_shared<engine::UiImageData>();
    // 3 x 2 pixels need 24 bytes and `quad_` has 16, so the size check has to turn the picture
    // down before the missing bytes are read.
    wrong->width = 3; // three pixels wide, but the bytes of two
    wrong->height = 2;
    wrong->rgba = quad_;
    // A list of its own, so that the pictures are let go with it.
    auto list = std::make_unique<engine::UiDrawList>();
    renderer_->setUiDrawList(list.get());
    // Holds the addresses of the shared pointers and not copies of them. Copies would keep the
    // pictures alive until the end of the test, and the last check could not reach zero.
    const std::shared_ptr<engine::UiImageData>* pictures[] = {&pixels, &encoded, &wrong};
    for (int i = 0; i < 3; ++i) {
        UiDrawCommand& c = list->add(UiDrawKind::Image);
        c.position = {20.0f + 100.0f * float(i), 20};
        c.size = {80, 80};
        c.image = *pictures[i];
    }
    const auto frame = draw();
    for (int x0 : {20, 120}) {
        EXPECT_TRUE(near(frame.at(x0 + 20, 80), {255, 0, 0}, 6))
            << x0 << ": " << describe(frame.at(x0 + 20, 80));
        EXPECT_TRUE(near(frame.at(x0 + 60, 40), {255, 255, 255}, 6)) << x0;
    }
    EXPECT_TRUE(black(frame.at(260, 60))) << "pixels that do not fit their size are not drawn";
    EXPECT_TRUE(logged("picture of the interface is not drawn"));
    // The refused picture is counted here too, unlike a failed file in `fileTextureCount`.
    EXPECT_EQ(renderer_->uiPass().memoryTextureCount(), 3u);
    // Once nobody holds a picture, its texture goes.
    renderer_->setUiDrawList(&list_);
    list.reset();
    pixels.reset();
    encoded.reset();
    wrong.reset();
    // The textures are let go in the course of a frame, so one more has to be drawn after the last
    // owner is gone.
    draw();
    EXPECT_EQ(renderer_->uiPass().memoryTextureCount(), 0u);
}

// Draws the same line with each alignment in a box wider and taller than the text, then finds the
// ink's extent and compares it with what the rasterizer measured.
TEST_F(GlUiPassRenderTest, TextInBothScriptsLiesInItsBoxAsAligned) {
    useFonts();
    const std::string text = "Tankorb 坦克";
    const glm::ivec2 measured = raster_->measure("DIN-Medium", 24, text);
    const int latin = raster_->measure("DIN-Medium", 24, "Tankorb ").x;
    ASSERT_GT(measured.x, 0);
    struct Case {
        engine::UiTextAlign align;
        int expectedLeft; // where the text's box should start, within a 300-pixel box at x 10
    };
    // With a measured width of 120, for example, the text would start at 10, at 10 + 90 = 100 and
    // at 10 + 180 = 190.
    const Case cases[] = {{engine::UiTextAlign::Left, 10},
                          {engine::UiTextAlign::Center, 10 + (300 - measured.x) / 2},
                          {engine::UiTextAlign::Right, 10 + 300 - measured.x}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.align));
        list_.clear();
        UiDrawCommand& t = list_.add(UiDrawKind::Text);
        t.position = {10, 100};
        t.size = {300, 40};
        t.text = text;
        t.font = "DIN-Medium";
        t.pixelSize = 24;
        t.align = c.align;
        t.color = {1, 1, 0, 1};
        const auto frame = draw();
        int first = -1, last = -1, latinPixels = 0, cjkPixels = 0, outside = 0;
        // The rows the text may touch when centred in the box from y 100 to 140, with one point of
        // slack at each end. A measured height of 30 gives 104 to 136.
        const int top = 100 + (40 + measured.y) / 2 + 1, bottom = 100 + (40 - measured.y) / 2 - 1;
        for (int y = 90; y < 150; ++y)
            for (int x = 0; x < 320; ++x) {
                const glm::u8vec4 p = frame.at(x, y);
                // Yellow over black makes red a measure of glyph cover; pixels less than half
                // covered are ignored, so faint edges do not move the extent.
                if (p.r < 128)
                    continue;
                EXPECT_LT(p.b, 40) << "yellow text";
                // Rows are scanned one after another, so the leftmost column has to be a minimum
                // over all of them. If no ink is found `first` stays -1 and the alignment check
                // fails.
                if (first < 0 || x < first)
                    first = x;
                last = std::max(last, x);
                if (y < bottom || y > top)
                    ++outside;
                (x < c.expectedLeft + latin ? latinPixels : cjkPixels)++;
            }
        // The first glyph's ink may begin slightly inside its box, hence the few points of
        // tolerance on the left; on the right the ink just must not pass the measured width.
        EXPECT_NEAR(first, c.expectedLeft, 3);
        EXPECT_LE(last, c.expectedLeft + measured.x);
        EXPECT_GT(latinPixels, 60) << "the Latin part";
        EXPECT_GT(cjkPixels, 60) << "the CJK part";
        EXPECT_EQ(outside, 0) << "vertically centred in the box";
    }
}

// Runs in two phases on one renderer: two frames without a cache, which must warn once between
// them, and then, with fonts set, a comparison of the ink of regular and bold text.
TEST_F(GlUiPassRenderTest, BoldTextIsHeavierAndTextWithoutACacheIsLoggedOnce) {
    UiDrawCommand& t = list_.add(UiDrawKind::Text);
    t.position = {10, 100};
    t.size = {300, 40};
    t.text = "Bold 粗";
    t.pixelSize = 24;
    draw();
    draw();
    int warnings = 0;
    for (const std::string& line : logLines())
        warnings += line.find("no text cache") != std::string::npos;
    EXPECT_EQ(warnings, 1);

    // The text command is still in the list, so setting the cache is enough for the next frame to
    // draw it.
    useFonts();
    // Counts well-covered pixels in a band of rows around the box, 100 to 140, using red as the
    // measure; the text keeps the command's default colour.
    auto count = [](const engine::GlRenderer::Capture& f) {
        int n = 0;
        for (int y = 90; y < 150; ++y)
            for (int x = 0; x < 320; ++x)
                n += f.at(x, y).r > 128;
        return n;
    };
    const int regular = count(draw());
    list_.clear();
    UiDrawCommand& b = list_.add(UiDrawKind::Text);
    b.position = {10, 100};
    b.size = {300, 40};
    b.text = "Bold 粗";
    b.pixelSize = 24;
    b.bold = true;
    const int bold = count(draw());
    EXPECT_GT(regular, 50);
    // Bold needs more than a tenth more ink, in whole numbers: 200 regular pixels ask for at least
    // 221. Equal counts would mean the flag had no effect.
    EXPECT_GT(bold, regular * 11 / 10);
}

// The cube is unlit, so its pixels have exactly the material's colour and can be told from the
// blue box without allowing for shading.
TEST_F(GlUiPassRenderTest, TheInterfaceLiesOverTheScene) {
    engine::GameObject& cube = scene().createObject("cube");
    cube.transform().setPosition({0, 0, 5});
    cube.data() = {{"mesh", {{"type", "box"}, {"size", 2}}},
                   {"material", {{"color", {1, 0, 0}}, {"kind", "unlit"}}}};
    rect({150, 110}, {20, 20}, {0, 0, 1, 1});
    const auto frame = draw();
    EXPECT_TRUE(near(frame.at(160, 120), {0, 0, 255})) << describe(frame.at(160, 120));
    // Column 145 is just left of the box, which starts at x 150, and still on the cube.
    EXPECT_TRUE(near(frame.at(145, 120), {255, 0, 0}))
        << "the scene around it: " << describe(frame.at(145, 120));
    // Without a list nothing is drawn over it.
    renderer_->setUiDrawList(nullptr);
    // `list_` still holds the blue box, so the cube showing at the centre proves that detaching
    // the list, not emptying it, is what stops the drawing.
    const auto bare = draw();
    EXPECT_TRUE(near(bare.at(160, 120), {255, 0, 0}));
}

} // namespace

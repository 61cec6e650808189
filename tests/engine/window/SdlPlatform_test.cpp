// The SDL platform: mouse positions become bottom-left screen points in drawable pixels
// (headless), and window events become engine input, focus and quit (under `xvfb-run -a`;
// skipped without a display). Last, a windowed engine runs frames through the platform and the
// GL renderer. The first swap is marked on stderr when the environment asks for it.
#include "support/WindowFixture.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/GlRenderer.h"
#include "engine/window/SdlPlatform.h"

#include <SDL2/SDL.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <regex>
#include <nlohmann/json.hpp>

namespace {

using engine::SdlPlatform;

TEST(SdlPlatformTest, WindowPointsBecomeBottomLeftDrawablePixels) {
    struct Case {
        const char* name;
        glm::vec2 window;
        glm::ivec2 windowSize, drawableSize;
        glm::vec2 screen;
    };
    // The height is flipped and then scaled by drawable over window size: y 200 of 960 gives 760,
    // and twice that, 1520, on the double-density display. A zero-sized window has no such ratio,
    // so the scale is 1 and y 4 becomes 0 - 4 = -4.
    const Case cases[] = {
        {"top left", {0, 0}, {540, 960}, {540, 960}, {0, 960}},
        {"bottom right", {540, 960}, {540, 960}, {540, 960}, {540, 0}},
        {"inside", {100, 200}, {540, 960}, {540, 960}, {100, 760}},
        {"double-density display", {100, 200}, {540, 960}, {1080, 1920}, {200, 1520}},
        {"zero-sized window", {3, 4}, {0, 0}, {0, 0}, {3, -4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SdlPlatform::toScreenPoint(c.window, c.windowSize, c.drawableSize), c.screen);
    }
}

// Most tests build an SDL event by hand, give it to handleEvent and run one frame before they read
// the input, so they depend neither on a real mouse nor on the window manager.
class SdlPlatformRenderTest : public testsupport::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // A skip in the base SetUp leaves only that function, so without this return the lines
        // below would go on to use a window that was not opened.
        if (IsSkipped())
            return;
        platform_ = std::make_unique<SdlPlatform>(window());
        // The pump comes first because the flush removes only what is already in SDL's queue. A
        // leftover focus event could otherwise disturb a later test.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); // what the window made of itself opening
    }

    // Positions are in window units from the top left, as SDL reports them. The window id has to
    // be this window's, as events that name another window are not meant for the platform.
    SDL_Event mouseButton(Uint32 type, int x, int y) const {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = window()->windowId();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    SDL_Event windowEvent(Uint8 what) const {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window()->windowId();
        e.window.event = what;
        return e;
    }
    // Where a window point lands on the screen of this window.
    glm::vec2 screen(int x, int y) const {
        // Expectations made with this show which point was passed on; the conversion itself is
        // covered by the table test above.
        return SdlPlatform::toScreenPoint(glm::vec2(x, y), window()->windowSize(), window()->drawableSize());
    }

    std::unique_ptr<SdlPlatform> platform_;
};

TEST_F(SdlPlatformRenderTest, TheLeftMouseButtonIsTheTouch) {
    engine::Input& input = engine().input();
    SDL_Event down = mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200);
    platform_->handleEvent(down, engine());
    // Sent after the left press and within the same frame, so if it counted as a touch the down
    // position would come from (5, 5).
    SDL_Event right = mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5);
    right.button.button = SDL_BUTTON_RIGHT;
    platform_->handleEvent(right, engine());
    runFrames(1);
    EXPECT_TRUE(input.pointerDown());
    EXPECT_EQ(input.pointerDownPosition(), screen(100, 200)) << "the right button is not a touch";
    // Written out as numbers, 960 - 200 = 760 at the default window size, because the line above
    // uses the platform's own conversion on its expected side.
    EXPECT_EQ(input.pointerDownPosition(), glm::vec2(100, 760));

    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.windowID = window()->windowId();
    move.motion.x = 120;
    move.motion.y = 300;
    platform_->handleEvent(move, engine());
    runFrames(1);
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_EQ(input.pointerPosition(), screen(120, 300));

    // No motion event leads to (130, 310), so the release itself has to carry the final position.
    platform_->handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 130, 310), engine());
    runFrames(1);
    EXPECT_TRUE(input.pointerUp());
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_EQ(input.pointerPosition(), screen(130, 310));
}

TEST_F(SdlPlatformRenderTest, TheWheelTurnsIntoNotchesUpBeingPositiveAlsoWhenFlipped) {
    auto wheel = [this](int y, Uint32 direction) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = window()->windowId();
        e.wheel.y = y;
        e.wheel.direction = direction;
        return e;
    };
    // Turns within one frame add up: 2 - 1 = 1.
    platform_->handleEvent(wheel(2, SDL_MOUSEWHEEL_NORMAL), engine());
    platform_->handleEvent(wheel(-1, SDL_MOUSEWHEEL_NORMAL), engine());
    runFrames(1);
    EXPECT_FLOAT_EQ(engine().input().wheelSteps(), 1.0f);
    // A flipped turn of 1 counts as -1 and the sideways one adds 0. The expected -1 also shows
    // that the sum of the frame before was dropped, as keeping it would give 0.
    platform_->handleEvent(wheel(1, SDL_MOUSEWHEEL_FLIPPED), engine()); // "natural" scrolling
    SDL_Event sideways = wheel(0, SDL_MOUSEWHEEL_NORMAL);
    sideways.wheel.x = 3;
    platform_->handleEvent(sideways, engine());
    runFrames(1);
    EXPECT_FLOAT_EQ(engine().input().wheelSteps(), -1.0f) << "sideways turns are no notches";
}

TEST_F(SdlPlatformRenderTest, EscapeIsTheBackKeyOncePerPress) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = window()->windowId();
    key.key.keysym.sym = SDLK_ESCAPE;
    platform_->handleEvent(key, engine());
    runFrames(1);
    EXPECT_TRUE(engine().input().backKeyPressed());

    key.key.repeat = 1; // held down: the key repeats, the back key does not
    platform_->handleEvent(key, engine());
    // The copy keeps the window id, and clearing the repeat mark leaves the key symbol as the one
    // reason to ignore this press.
    SDL_Event other = key;
    other.key.repeat = 0;
    other.key.keysym.sym = SDLK_SPACE;
    platform_->handleEvent(other, engine());
    runFrames(1);
    EXPECT_FALSE(engine().input().backKeyPressed());
}

TEST_F(SdlPlatformRenderTest, FocusEventsReachTheInputAndLosingFocusEndsAHeldTouch) {
    engine::Input& input = engine().input();
    platform_->handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), engine());
    runFrames(1);
    ASSERT_TRUE(input.pointerHeld());
    // No button release is sent, so the pointerUp checked below can come only from the loss of
    // focus.
    platform_->handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), engine());
    runFrames(1);
    EXPECT_FALSE(input.hasFocus());
    EXPECT_TRUE(input.pointerUp()) << "the touch that was held ends";
    EXPECT_FALSE(input.pointerHeld());
    platform_->handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), engine());
    runFrames(1);
    EXPECT_TRUE(input.hasFocus());
}

TEST_F(SdlPlatformRenderTest, ClosingTheWindowQuits) {
    struct Case {
        const char* name;
        SDL_Event event;
        bool quits;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event otherWindow = windowEvent(SDL_WINDOWEVENT_CLOSE);
    // Same kind of event as the close button's, with just the id changed, so the row tests the id
    // check alone.
    otherWindow.window.windowID = window()->windowId() + 100;
    const Case cases[] = {
        {"close button", windowEvent(SDL_WINDOWEVENT_CLOSE), true},
        {"quit request", quit, true},
        {"another window's close", otherWindow, false},
        {"a resize", windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::EngineConfig config;
        // A new engine for each row, so a quit asked for by one cannot show up in the next. No
        // frame is run: the request has to be visible as soon as handleEvent returns.
        engine::Engine fresh(config);
        platform_->handleEvent(c.event, fresh);
        EXPECT_EQ(fresh.quitRequested(), c.quits);
    }
}

TEST_F(SdlPlatformRenderTest, AWindowedEngineRunsFramesThroughThePlatformAndTheRenderer) {
    std::string error;
    auto renderer = engine::GlRenderer::create(window(), &error);
    ASSERT_TRUE(renderer) << error;
    // Taken before the move below empties the unique_ptr. It stays usable because the engine now
    // owns the renderer and keeps it to the end of the test.
    engine::GlRenderer* gl = renderer.get();
    engine().setRenderer(std::move(renderer));
    // A second platform on the same window, owned by the engine and capped at 60 frames per
    // second; the fixture's platform_ plays no part in this test.
    engine().setPlatform(std::make_unique<SdlPlatform>(window(), 60.0));
    engine::GameObject& box = scene().createObject("box");
    box.transform().setPosition({0, 0, 5});
    box.data()["mesh"] = {{"type", "box"}};
    box.data()["material"] = {{"color", {1, 0, 0}}, {"kind", "unlit"}};

    // A click that goes through SDL's own queue.
    SDL_Event down = mouseButton(SDL_MOUSEBUTTONDOWN, 50, 60);
    // SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a negative
    // number on failure. The platform has to fetch the click from the queue during the frames
    // below.
    ASSERT_EQ(SDL_PushEvent(&down), 1) << SDL_GetError();

    const auto start = std::chrono::steady_clock::now();
    runFrames(6);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(gl->framesRendered(), 6u);
    // The first frame is not held back, so six frames contain five waits: 5/60 is about 0.083 s,
    // less 5 ms for timer tolerance.
    EXPECT_GE(seconds, 5.0 / 60.0 - 0.005) << "frames are capped at 60 per second";
    EXPECT_TRUE(engine().input().pointerHeld());
    EXPECT_EQ(engine().input().pointerDownPosition(), screen(50, 60));
    EXPECT_GT(engine().time().realtimeSinceStartup(), 0.0);

    engine::GlRenderer::Capture frame = gl->capture();
    // The point lies half a unit in front of the box's centre at z 5. The material is unlit, so
    // the pixel there can be compared with pure red exactly, without allowing for shading.
    glm::vec3 centre = gl->lastCamera().worldToScreenPoint({0, 0, 4.5f});
    glm::u8vec4 c = frame.at(int(centre.x), int(centre.y));
    EXPECT_EQ(c, glm::u8vec4(255, 0, 0, 255));
}

// The start-up timing of scripts/first-frame-ratio: asked for in the environment, the first
// present() writes one line with the monotonic time of the swap and the CPU time used, later
// ones none; unasked, none.
TEST_F(SdlPlatformRenderTest, TheFirstSwapIsMarkedWhenAskedFor) {
    struct Case {
        const char* name;
        bool asked;
    };
    for (const Case& c : {Case{"asked", true}, Case{"not asked", false}}) {
        SCOPED_TRACE(c.name);
        if (c.asked)
            setenv("TANKORB_MARK_FIRST_FRAME", "1", 1);
        else
            unsetenv("TANKORB_MARK_FIRST_FRAME");
        // Built after the environment is set, so the platform sees the right setting whether it
        // looks at construction or at the first present.
        SdlPlatform platform(window());
        timespec before{}, after{};
        // The same clock as in the printed line, read before and after the two presents, so the
        // reported time has to fall between both readings.
        clock_gettime(CLOCK_MONOTONIC, &before);
        testing::internal::CaptureStderr();
        platform.present();
        platform.present();
        const std::string said = testing::internal::GetCapturedStderr();
        clock_gettime(CLOCK_MONOTONIC, &after);
        // The environment belongs to the whole process, so it is cleared here to keep the mark out
        // of later tests.
        unsetenv("TANKORB_MARK_FIRST_FRAME");
        std::smatch found;
        const std::regex line("first frame swapped at (\\d+) ns, cpu (\\d+) ns\n");
        if (!c.asked) {
            EXPECT_EQ(said, "");
            continue;
        }
        // regex_match has to cover the whole captured text, so a second line from the second
        // present would fail here.
        ASSERT_TRUE(std::regex_match(said, found, line)) << said;
        const long long at = std::stoll(found[1]);
        EXPECT_GE(at, before.tv_sec * 1000000000LL + before.tv_nsec);
        EXPECT_LE(at, after.tv_sec * 1000000000LL + after.tv_nsec);
        EXPECT_GT(std::stoll(found[2]), 0) << "the process has run";
    }
}

} // namespace

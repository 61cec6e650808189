// The game window (under `xvfb-run -a`; skipped without a display): its title, default size,
// resizability and an OpenGL 3.3 core context.
#include "support/WindowFixture.h"

#include <SDL2/SDL.h>

namespace {

class SdlWindowRenderTest : public testsupport::WindowFixture {};

TEST_F(SdlWindowRenderTest, OpensTheGameWindowAtItsDefaultSize) {
    EXPECT_STREQ(SDL_GetWindowTitle(window()->handle()), "Tankorb");
    EXPECT_EQ(window()->windowSize(), glm::ivec2(540, 960));
    EXPECT_TRUE(SDL_GetWindowFlags(window()->handle()) & SDL_WINDOW_RESIZABLE);
    int profile = 0, major = 0, minor = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
    EXPECT_EQ(profile, SDL_GL_CONTEXT_PROFILE_CORE);
    EXPECT_GE(major * 10 + minor, 33);
}

TEST_F(SdlWindowRenderTest, DrawableAndWindowSizesAgreeWithoutDisplayScaling) {
    // Xvfb has no display scaling: mouse units and pixels are the same.
    EXPECT_EQ(window()->drawableSize(), window()->windowSize());
    EXPECT_NE(window()->windowId(), 0u);
}

} // namespace

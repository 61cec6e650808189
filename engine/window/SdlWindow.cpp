/*
 * Creates an SDL window with its OpenGL context and takes both down again. open() works in stages
 * (video, attributes, window, context, version check, swap interval) and records each resource in
 * the SdlWindow as soon as it exists. The destructor reads those same members, so it cleans up a
 * half-opened window as well as a complete one.
 */
#include "engine/window/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace engine {

std::shared_ptr<SdlWindow> SdlWindow::open(const WindowConfig& config, std::string* error) {
    // The SDL message is copied before `window` goes out of scope in open(), because its
    // destructor may shut SDL down and lose the text.
    auto fail = [&](const std::string& what) -> std::shared_ptr<SdlWindow> {
        if (error)
            *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    // The constructor is private, so std::make_shared cannot be used. From here on, returning
    // early frees whatever has been made so far.
    std::shared_ptr<SdlWindow> window(new SdlWindow());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail("no video");
    window->videoInitialised_ = true;

    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= config.resizable ? SDL_WINDOW_RESIZABLE : 0;
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       config.width, config.height, flags);
    if (!window->window_)
        return fail("cannot open the window");
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_)
        return fail("no OpenGL 3.3 core context");
    SDL_GL_MakeCurrent(window->window_, window->context_);
    // The query needs a current context, hence its place after SDL_GL_MakeCurrent. The version is
    // major * 10 + minor, so 3.3 reads as 33.
    if (epoxy_gl_version() < 33) {
        if (error)
            *error = "OpenGL 3.3 is needed, the context has " + std::to_string(epoxy_gl_version());
        return nullptr;
    }
    // Adaptive vsync where the driver has it, plain vsync otherwise; the frame cap holds the
    // rate where neither works.
    if (config.vsync && SDL_GL_SetSwapInterval(-1) != 0)
        SDL_GL_SetSwapInterval(1);
    if (!config.vsync)
        SDL_GL_SetSwapInterval(0);
    return window;
}

SdlWindow::~SdlWindow() {
    // Released in the reverse order of creation: context, window, then the video subsystem.
    if (context_)
        SDL_GL_DeleteContext(context_);
    if (window_)
        SDL_DestroyWindow(window_);
    if (videoInitialised_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Leave SDL as found: when nothing else uses it, SDL_Quit also frees its error buffers.
        if (SDL_WasInit(0) == 0)
            SDL_Quit();
    }
}

void SdlWindow::makeCurrent() {
    SDL_GL_MakeCurrent(window_, context_);
}

void SdlWindow::swap() {
    SDL_GL_SwapWindow(window_);
}

glm::ivec2 SdlWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 SdlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

unsigned SdlWindow::windowId() const {
    return SDL_GetWindowID(window_);
}

} // namespace engine

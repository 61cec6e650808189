// The SDL2 window and its OpenGL 3.3 core context (functions loaded through libepoxy). Shared
// by the platform (events, swapping) and the GL renderer (drawing), so that whichever of them
// the engine destroys last still finds the context alive: the renderer frees its GL objects
// before it lets go of the window.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowConfig {
    std::string title = "Tankorb";
    int width = 540; // window size in screen units (pixels without display scaling)
    int height = 960;
    bool resizable = true;
    bool hidden = false; // for tests: a window that never shows on screen
    bool vsync = true;
};

class SdlWindow {
public:
    // Opens the window and makes its context current. Null with `error` set when there is no
    // display or no OpenGL 3.3 core context.
    [[nodiscard]] static std::shared_ptr<SdlWindow> open(const WindowConfig& config,
                                                         std::string* error = nullptr);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void makeCurrent();
    void swap();
    // Size in window units (mouse coordinates) and in drawable pixels (GL viewport); they differ
    // on high-density displays.
    [[nodiscard]] glm::ivec2 windowSize() const;
    [[nodiscard]] glm::ivec2 drawableSize() const;
    [[nodiscard]] unsigned windowId() const;
    [[nodiscard]] SDL_Window* handle() const { return window_; }

private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr; // SDL_GLContext
    bool videoInitialised_ = false;
};

} // namespace engine

// The windowed side of the frame loop over SDL2: paces frames (vsync plus a frame cap), turns
// window events into engine input and shows each finished frame.
//   - the left mouse button is the touch: down, moves while held, up; positions in drawable
//     pixels with the origin at the bottom left;
//   - Escape is the back key; losing and gaining the keyboard focus are focus events;
//   - closing the window (or the process being asked to quit) quits the engine;
//   - with TANKORB_MARK_FIRST_FRAME in the environment, the first present() writes
//     "first frame swapped at <ns> ns, cpu <ns> ns" to stderr, for start-up timing: the
//     system's monotonic clock, and the CPU time of the process's threads so far.
#pragma once

#include "engine/core/Platform.h"
#include "engine/window/FramePacer.h"

#include <glm/glm.hpp>
#include <memory>

union SDL_Event;

namespace engine {

class SdlWindow;

class SdlPlatform final : public Platform {
public:
    // Shares `window` with the renderer; the window lives as long as the last of them.
    explicit SdlPlatform(std::shared_ptr<SdlWindow> window, double maxFramesPerSecond = 60.0);
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    double waitNextFrame() override;
    void pollEvents(Engine& engine) override;
    void present() override;

    // Applies one SDL event to the engine (pollEvents calls it for every queued event).
    void handleEvent(const SDL_Event& event, Engine& engine);

    // A mouse position in window units (origin top left) as a screen point in drawable pixels
    // (origin bottom left).
    [[nodiscard]] static glm::vec2 toScreenPoint(glm::vec2 windowPoint, glm::ivec2 windowSize,
                                                 glm::ivec2 drawableSize);

    [[nodiscard]] SdlWindow& window() const { return *window_; }

private:
    std::shared_ptr<SdlWindow> window_;
    FramePacer pacer_;
    bool pointerHeld_ = false;
    bool firstFrameShown_ = false;
};

} // namespace engine

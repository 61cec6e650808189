// The window side of the frame loop (SDL window, vsync, 60 fps cap). Without a platform the
// engine runs headless on its virtual clock.
#pragma once

namespace engine {

class Engine;

class Platform {
public:
    virtual ~Platform() = default;
    // Waits for the next frame (frame cap / vsync) and returns the real seconds since the
    // previous one.
    virtual double waitNextFrame() = 0;
    // Reads window events into engine.input(); may call engine.quit().
    virtual void pollEvents(Engine& engine) = 0;
    // Shows the frame drawn by the renderer.
    virtual void present() = 0;
};

} // namespace engine

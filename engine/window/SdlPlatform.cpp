/*
 * Links SDL to the engine's frame loop: pacing is left to FramePacer, pollEvents() feeds queued
 * events through handleEvent(), and present() swaps the window. Mouse positions pass through
 * toScreenPoint() before they reach Input. The pointerHeld_ flag spans events: a press sets it,
 * and a release or a loss of focus clears it, so an injected pointer-up has a down before it.
 */
#include "engine/window/SdlPlatform.h"

#include "engine/runtime/Engine.h"
#include "engine/input/Input.h"
#include "engine/runtime/FrameMark.h"
#include "engine/window/SdlWindow.h"

#include <SDL.h>

namespace engine {

SdlPlatform::SdlPlatform(std::shared_ptr<SdlWindow> window, double maxFramesPerSecond)
    : window_(std::move(window)), pacer_(maxFramesPerSecond) {}

double SdlPlatform::waitNextFrame() {
    return pacer_.waitNextFrame();
}

void SdlPlatform::pollEvents(Engine& engine) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        handleEvent(event, engine);
}

void SdlPlatform::present() {
    window_->swap();
    if (!firstFrameShown_) {
        firstFrameShown_ = true;
        // For timing start-up from outside (scripts/first-frame-ratio).
        if (FrameMark::enabled())
            FrameMark::write("first frame");
    }
}

glm::vec2 SdlPlatform::toScreenPoint(glm::vec2 windowPoint, glm::ivec2 windowSize, glm::ivec2 drawableSize) {
    glm::vec2 scale(1.0f);
    // A window with a zero side keeps the scale of 1, which avoids a division by zero.
    if (windowSize.x > 0 && windowSize.y > 0)
        scale = glm::vec2(drawableSize) / glm::vec2(windowSize);
    // With a 540x960 window on a 1080x1920 drawable the scale is 2, so the window point (100, 200)
    // becomes (200, 1920 - 400) = (200, 1520).
    return {windowPoint.x * scale.x, float(drawableSize.y) - windowPoint.y * scale.y};
}

void SdlPlatform::handleEvent(const SDL_Event& event, Engine& engine) {
    Input& input = engine.input();
    auto point = [&](int x, int y) {
        return toScreenPoint(glm::vec2(float(x), float(y)), window_->windowSize(), window_->drawableSize());
    };
    switch (event.type) {
    case SDL_QUIT:
        engine.quit();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.windowID != window_->windowId())
            break;
        if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            engine.quit();
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            input.injectFocus(true);
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // A press that was held when the window lost the mouse ends here, so the game does
            // not see a touch that never comes up.
            if (pointerHeld_) {
                // Cleared here so that the real button release, if it still arrives, does not
                // inject a second pointer-up.
                pointerHeld_ = false;
                input.injectPointerUp(input.pointerPosition().x, input.pointerPosition().y);
            }
            // The pointer-up goes in before the focus loss, so the touch has ended by the time the
            // loss is reported.
            input.injectFocus(false);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && event.button.windowID == window_->windowId()) {
            glm::vec2 p = point(event.button.x, event.button.y);
            pointerHeld_ = true;
            input.injectPointerDown(p.x, p.y);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        // The held flag stands in for the window check: a release ends a press that began in this
        // window, whichever window it is reported for.
        if (event.button.button == SDL_BUTTON_LEFT && pointerHeld_) {
            glm::vec2 p = point(event.button.x, event.button.y);
            pointerHeld_ = false;
            input.injectPointerUp(p.x, p.y);
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.windowID == window_->windowId()) {
            glm::vec2 p = point(event.motion.x, event.motion.y);
            input.injectPointerMove(p.x, p.y);
        }
        break;
    case SDL_MOUSEWHEEL:
        if (event.wheel.windowID == window_->windowId()) {
            const float steps = float(event.wheel.y);
            // SDL gives flipped wheels the opposite sign, so they are negated back. A purely
            // sideways scroll has y = 0 and injects nothing.
            if (steps != 0.0f)
                input.injectWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -steps : steps);
        }
        break;
    case SDL_KEYDOWN:
        // Key repeats are ignored, so holding Escape down counts as one back key.
        if (event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat)
            input.injectBackKey();
        break;
    default:
        break;
    }
}

} // namespace engine

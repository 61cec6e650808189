// Pointer (mouse or touch), back key and focus, per frame. Events are injected (by the SDL
// window, or by tests through the same calls) at any time and take effect at the start of the
// next frame; the "this frame" queries then hold for that whole frame. Pointer positions are in
// screen pixels with the origin at the bottom left.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace engine {

class Input {
public:
    Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // --- injection ---
    void injectPointerDown(float x, float y);
    void injectPointerMove(float x, float y);
    void injectPointerUp(float x, float y);
    // The mouse wheel turned by `steps` notches (positive: away from the user, "up"), with the
    // pointer at its last known position.
    void injectWheel(float steps);
    // The back key (Escape) went down.
    void injectBackKey();
    void injectFocus(bool hasFocus);

    // --- queries for the current frame ---
    // The pointer went down / came up this frame (both can be true for a quick tap).
    [[nodiscard]] bool pointerDown() const { return down_; }
    [[nodiscard]] bool pointerUp() const { return up_; }
    // The pointer is down at the end of this frame's events.
    [[nodiscard]] bool pointerHeld() const { return held_; }
    // The last known pointer position.
    [[nodiscard]] glm::vec2 pointerPosition() const { return position_; }
    // Where it went down this frame (the first press when there were several).
    [[nodiscard]] glm::vec2 pointerDownPosition() const { return downPosition_; }
    // Notches the wheel turned this frame (positive: up), summed; 0 when it did not turn.
    [[nodiscard]] float wheelSteps() const { return wheel_; }
    [[nodiscard]] bool backKeyPressed() const { return back_; }
    [[nodiscard]] bool hasFocus() const { return focus_; }

    // --- driven by the frame loop ---
    // Applies the queued events; returns the focus changes to deliver, in order.
    std::vector<bool> beginFrame();

private:
    enum class Kind { Down, Move, Up, Wheel, Back, Focus };
    struct Event {
        Kind kind;
        glm::vec2 position;
        bool focus;
        float steps = 0.0f;
    };
    std::vector<Event> queue_;
    bool down_ = false, up_ = false, held_ = false, back_ = false, focus_ = true;
    glm::vec2 position_{0.0f}, downPosition_{0.0f};
    float wheel_ = 0.0f;
};

} // namespace engine

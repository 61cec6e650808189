/*
 * Queues injected pointer, wheel, back-key and focus events and applies them in order at the start
 * of a frame. The per-frame flags and the wheel total are cleared first, while held state,
 * position and focus carry over, so a press lasting several frames reports down once.
 */
#include "engine/input/Input.h"

namespace engine {

void Input::injectPointerDown(float x, float y) {
    queue_.push_back({Kind::Down, {x, y}, false});
}
void Input::injectPointerMove(float x, float y) {
    queue_.push_back({Kind::Move, {x, y}, false});
}
void Input::injectPointerUp(float x, float y) {
    queue_.push_back({Kind::Up, {x, y}, false});
}
void Input::injectWheel(float steps) {
    queue_.push_back({Kind::Wheel, {}, false, steps});
}
void Input::injectBackKey() {
    queue_.push_back({Kind::Back, {}, false});
}
void Input::injectFocus(bool hasFocus) {
    queue_.push_back({Kind::Focus, {}, hasFocus});
}

std::vector<bool> Input::beginFrame() {
    down_ = up_ = back_ = false;
    wheel_ = 0.0f;
    std::vector<bool> focusChanges;
    std::vector<Event> events = std::move(queue_);
    queue_.clear();
    for (const Event& e : events) {
        switch (e.kind) {
        case Kind::Down:
            position_ = e.position;
            // A second Down while held only updates the position. Down, Up, Down within one frame
            // leaves down, up and held all set, and downPosition_ keeps the first press.
            if (!held_) {
                if (!down_)
                    downPosition_ = e.position;
                down_ = true;
                held_ = true;
            }
            break;
        case Kind::Move:
            position_ = e.position;
            break;
        case Kind::Up:
            position_ = e.position;
            if (held_) {
                up_ = true;
                held_ = false;
            }
            break;
        case Kind::Wheel:
            wheel_ += e.steps;
            break;
        case Kind::Back:
            back_ = true;
            break;
        case Kind::Focus:
            if (e.focus != focus_) {
                focus_ = e.focus;
                focusChanges.push_back(e.focus);
            }
            break;
        }
    }
    return focusChanges;
}

} // namespace engine

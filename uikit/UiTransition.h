// A transition: a named, key-framed animation of a component and its children. Each item acts on
// one object (a child by name, or the component itself) at a time after the start: it sets a
// property at once, or tweens it from a value (or from where it is) to a value over a duration
// with an easing curve. Properties: position, size, scale, alpha, rotation, visibility.
//
// play(onComplete, times, delay) runs it `times` times (-1 or 0: endlessly) after `delay`
// seconds, then calls onComplete; play() while playing restarts it. stop() ends it, by default
// setting every item to its end state without calling onComplete. It runs on the shared timers
// (unscaled time unless setUseTimeScale(true)) under its component, so disposing the component
// stops it and onComplete never reaches a disposed component.
#pragma once

#include "uikit/UiEase.h"
#include "uikit/UiTimers.h"

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

namespace uikit {

class UiComponent;
class UiObject;

enum class UiTransitionProperty { XY, Size, Scale, Alpha, Rotation, Visible };

struct UiTransitionItem {
    std::weak_ptr<UiObject> target; // the object the item acts on
    float time = 0.0f;              // seconds after the start
    UiTransitionProperty property = UiTransitionProperty::XY;
    bool tween = false; // false: set `to` at `time`
    float duration = 0.0f;
    UiEase ease = UiEase::QuadOut;
    bool hasFrom = false; // tween from `from`; otherwise from the value at `time`
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f}; // alpha, rotation: x; visible: x != 0
};

class UiTransition {
public:
    // Does not own `owner`; the owner owns the transition.
    UiTransition(UiComponent& owner, std::string name);
    ~UiTransition();
    UiTransition(const UiTransition&) = delete;
    UiTransition& operator=(const UiTransition&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    // Items are kept in order of their time (stable for equal times).
    void addItem(UiTransitionItem item);
    [[nodiscard]] const std::vector<UiTransitionItem>& items() const { return items_; }
    // The end of the last item, in seconds.
    [[nodiscard]] float totalDuration() const;

    void play(std::function<void()> onComplete = {}, int times = 1, float delay = 0.0f);
    // Plays again with the arguments of the last play().
    void replay();
    void stop(bool setToComplete = true, bool processCallback = false);
    [[nodiscard]] bool isPlaying() const { return playing_; }
    void setUseTimeScale(bool scaled) { scaled_ = scaled; }

    // Advances a playing transition by `seconds` (its timer calls this).
    void advance(float seconds);

private:
    struct ItemState {
        bool started = false;
        bool done = false;
        glm::vec2 from{0.0f};
    };
    void resetRound();
    void applyUpTo(float elapsed);
    void setValue(const UiTransitionItem& item, glm::vec2 value) const;
    [[nodiscard]] glm::vec2 readValue(const UiTransitionItem& item) const;
    void endTimer();
    void finish(bool callComplete);

    UiComponent& owner_;
    std::string name_;
    std::vector<UiTransitionItem> items_;
    std::vector<ItemState> states_;
    bool playing_ = false;
    bool scaled_ = false;
    int timesLeft_ = 0; // 0: endless
    float delayLeft_ = 0.0f;
    float elapsed_ = 0.0f;
    TimerId timer_ = 0;
    std::function<void()> onComplete_;
    // The last play()'s arguments, for replay().
    std::function<void()> lastComplete_;
    int lastTimes_ = 1;
    float lastDelay_ = 0.0f;
};

} // namespace uikit

// One running tween: an object property (position, size, scale, alpha, rotation) or a free value
// moving from a start to an end over a duration with an easing curve, after an optional delay.
// Tweens run in UiRoot::update() on unscaled time unless setUseTimeScale(true) (a paused game's
// windows still animate). A tween of an object is killed when the object is disposed or
// destroyed; killing stops it where it is (or, with complete, jumps to the end and calls
// onComplete).
//
//   UiTween::to(*win, UiTween::Property::Scale, {1.2f, 1.2f}, 0.2f)
//       ->setEase(UiEase::Linear)
//       .onComplete([] { ... });
//
// The factories add the tween to the root's tween manager; the caller may keep the pointer to ask
// about it or kill it, or drop it.
#pragma once

#include "uikit/UiEase.h"

#include <functional>
#include <glm/vec2.hpp>
#include <memory>

namespace uikit {

class UiObject;

class UiTween {
public:
    enum class Property { Value, Position, Size, Scale, Alpha, Rotation };

    // Tweens a property of `target` from its value when the tween starts (after the delay) to
    // `end` (alpha and rotation use end.x).
    static std::shared_ptr<UiTween> to(UiObject& target, Property property, glm::vec2 end, float duration);
    // Tweens a free value; read it in onUpdate through value().
    static std::shared_ptr<UiTween> value(float from, float to, float duration);
    static std::shared_ptr<UiTween> value(glm::vec2 from, glm::vec2 to, float duration);
    // Calls onComplete after `delay` seconds (a tween of nothing).
    static std::shared_ptr<UiTween> delayedCall(float delay, std::function<void()> onComplete);
    // Kills every tween of `target`; with complete they jump to their end first.
    static void killTweens(const UiObject& target, bool complete = false);
    [[nodiscard]] static bool isTweening(const UiObject& target);

    UiTween(Property property, float duration);
    UiTween(const UiTween&) = delete;
    UiTween& operator=(const UiTween&) = delete;

    // --- settings (return *this to chain) ---
    UiTween& setEase(UiEase ease);
    UiTween& setDelay(float seconds);
    // Starts from `from` instead of the property's value at the start.
    UiTween& setFrom(glm::vec2 from);
    UiTween& setUseTimeScale(bool scaled);
    // Plays `times` times in all (0: endlessly); with yoyo every other round runs backwards.
    UiTween& setRepeat(int times, bool yoyo = false);
    // Ties a value tween to an object: it dies with it. (Property tweens have their target.)
    UiTween& setTarget(UiObject& target);
    UiTween& onUpdate(std::function<void(UiTween&)> callback);
    UiTween& onComplete(std::function<void()> callback);

    // Stops the tween; with complete it first jumps to the end value and calls onComplete.
    void kill(bool complete = false);

    // --- state ---
    [[nodiscard]] Property property() const { return property_; }
    [[nodiscard]] glm::vec2 value() const { return value_; }
    [[nodiscard]] float duration() const { return duration_; }
    [[nodiscard]] bool isPlaying() const { return !finished_; }
    // Ended by reaching its end (not killed).
    [[nodiscard]] bool isCompleted() const { return completed_; }
    [[nodiscard]] bool useTimeScale() const { return scaled_; }
    [[nodiscard]] bool belongsTo(const UiObject* object) const;
    // The target's death (dispose, destruction) ends the tween.
    [[nodiscard]] bool targetGone() const;

    // Advances by `seconds`; returns false once finished. Run by UiTweenManager.
    bool advance(float seconds);

private:
    void start();
    void apply(float fraction);
    void finish(bool callComplete);

    Property property_;
    float duration_;
    float delay_ = 0.0f;
    UiEase ease_ = UiEase::QuadOut;
    bool scaled_ = false;
    int times_ = 1;
    bool yoyo_ = false;
    bool hasFrom_ = false;
    bool started_ = false;
    bool finished_ = false;
    bool completed_ = false;
    bool hasTarget_ = false;
    float elapsed_ = 0.0f; // since the end of the delay
    glm::vec2 from_{0.0f};
    glm::vec2 to_{0.0f};
    glm::vec2 value_{0.0f};
    const void* targetKey_ = nullptr;
    std::weak_ptr<UiObject> target_;
    std::function<void(UiTween&)> onUpdate_;
    std::function<void()> onComplete_;
};

} // namespace uikit

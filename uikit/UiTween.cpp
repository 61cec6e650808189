/*
 * Moves a value from a start to an end over time and writes it to an object's property, if it has
 * one. A factory hands the tween to the root's manager, whose update calls advance() with the
 * step's seconds. advance() uses up the delay, lets start() fix the start value once, then turns
 * the elapsed time into a fraction for apply(). Completion and kill() both end in finish(), and
 * finished_ makes later calls to either do nothing. The object is held weakly, so a tween does not
 * keep its target alive.
 */
#include "uikit/UiTween.h"

#include "uikit/UiObject.h"
#include "uikit/UiRoot.h"
#include "uikit/UiTweenManager.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace uikit {

std::shared_ptr<UiTween> UiTween::to(UiObject& target, Property property, glm::vec2 end, float duration) {
    auto t = std::make_shared<UiTween>(property, duration);
    t->to_ = end;
    t->setTarget(target);
    UiRoot::inst().tweens().add(t);
    return t;
}

std::shared_ptr<UiTween> UiTween::value(float from, float to, float duration) {
    return value(glm::vec2(from, 0.0f), glm::vec2(to, 0.0f), duration);
}

std::shared_ptr<UiTween> UiTween::value(glm::vec2 from, glm::vec2 to, float duration) {
    auto t = std::make_shared<UiTween>(Property::Value, duration);
    t->setFrom(from);
    t->to_ = to;
    // Lets value() return the start even before the first advance(), for example during a delay.
    t->value_ = from;
    UiRoot::inst().tweens().add(t);
    return t;
}

// With no duration, the first advance() past the delay completes it; even a delay of 0 waits for
// that advance() rather than calling back here.
std::shared_ptr<UiTween> UiTween::delayedCall(float delay, std::function<void()> onComplete) {
    auto t = std::make_shared<UiTween>(Property::Value, 0.0f);
    t->setDelay(delay);
    t->onComplete(std::move(onComplete));
    UiRoot::inst().tweens().add(t);
    return t;
}

void UiTween::killTweens(const UiObject& target, bool complete) {
    if (UiRoot::exists())
        UiRoot::inst().tweens().killTarget(&target, complete);
}

bool UiTween::isTweening(const UiObject& target) {
    return UiRoot::exists() && UiRoot::inst().tweens().hasTweens(&target);
}

UiTween::UiTween(Property property, float duration)
    : property_(property), duration_(std::max(0.0f, duration)) {}

UiTween& UiTween::setEase(UiEase ease) {
    ease_ = ease;
    return *this;
}

UiTween& UiTween::setDelay(float seconds) {
    delay_ = std::max(0.0f, seconds);
    return *this;
}

UiTween& UiTween::setFrom(glm::vec2 from) {
    from_ = from;
    hasFrom_ = true;
    return *this;
}

UiTween& UiTween::setUseTimeScale(bool scaled) {
    scaled_ = scaled;
    return *this;
}

UiTween& UiTween::setRepeat(int times, bool yoyo) {
    times_ = std::max(0, times);
    yoyo_ = yoyo;
    return *this;
}

UiTween& UiTween::setTarget(UiObject& target) {
    hasTarget_ = true;
    // Kept only for comparing and not dereferenced, so belongsTo() still matches when target_ can
    // no longer be locked.
    targetKey_ = &target;
    target_ = target.weak_from_this();
    return *this;
}

UiTween& UiTween::onUpdate(std::function<void(UiTween&)> callback) {
    onUpdate_ = std::move(callback);
    return *this;
}

UiTween& UiTween::onComplete(std::function<void()> callback) {
    onComplete_ = std::move(callback);
    return *this;
}

bool UiTween::belongsTo(const UiObject* object) const {
    return hasTarget_ && targetKey_ == object;
}

bool UiTween::targetGone() const {
    if (!hasTarget_)
        return false;
    auto t = target_.lock();
    return !t || t->isDisposed();
}

void UiTween::start() {
    started_ = true;
    if (!hasFrom_) {
        auto t = target_.lock();
        if (t) {
            switch (property_) {
            case Property::Position:
                from_ = t->position();
                break;
            case Property::Size:
                from_ = t->size();
                break;
            case Property::Scale:
                from_ = t->scale();
                break;
            case Property::Alpha:
                from_ = {t->alpha(), 0.0f};
                break;
            case Property::Rotation:
                from_ = {t->rotation(), 0.0f};
                break;
            case Property::Value:
                break;
            }
        }
    }
    value_ = from_;
}

void UiTween::apply(float fraction) {
    value_ = glm::mix(from_, to_, uiEase(ease_, fraction));
    auto t = target_.lock();
    if (!t || t->isDisposed())
        return;
    switch (property_) {
    case Property::Position:
        t->setPosition(value_);
        break;
    case Property::Size:
        t->setSize(value_);
        break;
    case Property::Scale:
        t->setScale(value_);
        break;
    case Property::Alpha:
        t->setAlpha(value_.x);
        break;
    case Property::Rotation:
        t->setRotation(value_.x);
        break;
    case Property::Value:
        break;
    }
}

void UiTween::finish(bool callComplete) {
    finished_ = true;
    completed_ = callComplete;
    onUpdate_ = nullptr;
    if (callComplete && onComplete_) {
        auto cb = std::move(onComplete_);
        onComplete_ = nullptr;
        cb();
    }
    onComplete_ = nullptr;
}

void UiTween::kill(bool complete) {
    if (finished_)
        return;
    if (complete && !targetGone()) {
        // A tween still in its delay needs its start value first, because apply() mixes from it.
        if (!started_)
            start();
        // A yoyo of 2 rounds ends where it began, one of 3 at the end value. An endless tween
        // (times_ 0) jumps to the end value.
        const bool endsBackwards = yoyo_ && times_ > 0 && times_ % 2 == 0;
        apply(endsBackwards ? 0.0f : 1.0f);
        finish(true);
    } else {
        finish(false);
    }
}

bool UiTween::advance(float seconds) {
    if (finished_)
        return false;
    if (targetGone()) {
        finish(false);
        return false;
    }
    if (delay_ > 0.0f) {
        delay_ -= seconds;
        if (delay_ > 0.0f)
            return true;
        // The part of the step beyond the delay counts: with 0.1 left and a step of 0.25, 0.15
        // goes to the tween.
        seconds = -delay_;
        delay_ = 0.0f;
    }
    if (!started_)
        start();
    elapsed_ += seconds;
    // Handled apart because the code below divides by duration_; the repeat count has no effect
    // here.
    if (duration_ <= 0.0f) {
        apply(1.0f);
        if (onUpdate_)
            onUpdate_(*this);
        finish(true);
        return false;
    }
    const float total = duration_ * float(times_);
    // The tolerance accepts a float sum that lands just short of the total.
    if (times_ > 0 && elapsed_ >= total - 1e-6f) {
        const bool endsBackwards = yoyo_ && times_ % 2 == 0;
        apply(endsBackwards ? 0.0f : 1.0f);
        if (onUpdate_)
            onUpdate_(*this);
        finish(true);
        return false;
    }
    // With duration 0.5 and elapsed 0.8, rounds is 1 and f is 0.6; a yoyo turns that into 0.4.
    // apply() eases after the reversal, so a backward round retraces the forward curve.
    const float rounds = std::floor(elapsed_ / duration_);
    float f = (elapsed_ - rounds * duration_) / duration_;
    if (yoyo_ && int(rounds) % 2 == 1)
        f = 1.0f - f;
    apply(f);
    if (onUpdate_)
        onUpdate_(*this);
    // onUpdate may have killed the tween.
    return !finished_;
}

} // namespace uikit

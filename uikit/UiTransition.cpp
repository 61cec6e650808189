/*
 * Plays a list of timed property changes on target objects. play() registers a per-update timer
 * that drives advance(), which uses up the delay, moves the clock, applies the items due and
 * starts the next round or finishes. Items are kept sorted by start time, and a parallel list of
 * states records which have started or ended in the current round.
 */
#include "uikit/UiTransition.h"

#include "engine/core/Log.h"
#include "uikit/UiComponent.h"
#include "uikit/UiRoot.h"

#include <algorithm>
#include <exception>
#include <glm/common.hpp>

namespace uikit {
namespace {
// Absorbs float rounding where times are compared, so an item or round is not a frame late.
constexpr float kEpsilon = 1e-6f;
} // namespace

UiTransition::UiTransition(UiComponent& owner, std::string name) : owner_(owner), name_(std::move(name)) {}

// The timer's callback holds a bare pointer to this object, so it must not outlive it.
UiTransition::~UiTransition() {
    endTimer();
}

void UiTransition::addItem(UiTransitionItem item) {
    // Items of equal time keep the order in which they were added, so the later one has the last
    // word on a shared property.
    auto at = std::upper_bound(items_.begin(), items_.end(), item.time,
                               [](float t, const UiTransitionItem& i) { return t < i.time; });
    items_.insert(at, std::move(item));
    states_.assign(items_.size(), ItemState{});
}

// An item that is not a tween counts with its start alone; a tween at 0.5 lasting 1 ends at 1.5.
float UiTransition::totalDuration() const {
    float total = 0.0f;
    for (const auto& i : items_)
        total = std::max(total, i.time + (i.tween ? i.duration : 0.0f));
    return total;
}

// Restarts if already playing, and the earlier completion callback is then dropped uncalled. With
// no delay, no length and one round, the new callback runs before play() returns.
void UiTransition::play(std::function<void()> onComplete, int times, float delay) {
    if (owner_.isDisposed())
        return;
    lastComplete_ = onComplete;
    lastTimes_ = times;
    lastDelay_ = delay;
    endTimer();
    playing_ = true;
    onComplete_ = std::move(onComplete);
    // 0 stands for endless, the value that advance() never counts down.
    timesLeft_ = times <= 0 ? 0 : times;
    delayLeft_ = std::max(0.0f, delay);
    elapsed_ = 0.0f;
    resetRound();
    timer_ = UiRoot::inst().timers().addUpdate([this](float dt) { advance(dt); }, &owner_, scaled_);
    // What happens at time 0 shows at once, not a frame later.
    if (delayLeft_ <= 0.0f)
        advance(0.0f);
}

void UiTransition::replay() {
    play(lastComplete_, lastTimes_, lastDelay_);
}

void UiTransition::stop(bool setToComplete, bool processCallback) {
    if (!playing_)
        return;
    // Items not yet begun jump to their targets too, in time order, so the last change to a
    // property wins.
    if (setToComplete)
        for (size_t i = 0; i < items_.size(); ++i)
            if (!states_[i].done)
                setValue(items_[i], items_[i].to);
    finish(processCallback);
}

void UiTransition::resetRound() {
    for (auto& s : states_)
        s = ItemState{};
}

glm::vec2 UiTransition::readValue(const UiTransitionItem& item) const {
    auto t = item.target.lock();
    if (!t)
        return glm::vec2(0.0f);
    switch (item.property) {
    case UiTransitionProperty::XY:
        return t->position();
    case UiTransitionProperty::Size:
        return t->size();
    case UiTransitionProperty::Scale:
        return t->scale();
    case UiTransitionProperty::Alpha:
        return {t->alpha(), 0.0f};
    case UiTransitionProperty::Rotation:
        return {t->rotation(), 0.0f};
    case UiTransitionProperty::Visible:
        return {t->visible() ? 1.0f : 0.0f, 0.0f};
    }
    return glm::vec2(0.0f);
}

void UiTransition::setValue(const UiTransitionItem& item, glm::vec2 v) const {
    auto t = item.target.lock();
    if (!t || t->isDisposed())
        return;
    switch (item.property) {
    case UiTransitionProperty::XY:
        t->setPosition(v);
        break;
    case UiTransitionProperty::Size:
        t->setSize(v);
        break;
    case UiTransitionProperty::Scale:
        t->setScale(v);
        break;
    case UiTransitionProperty::Alpha:
        t->setAlpha(v.x);
        break;
    case UiTransitionProperty::Rotation:
        t->setRotation(v.x);
        break;
    case UiTransitionProperty::Visible:
        t->setVisible(v.x != 0.0f);
        break;
    }
}

void UiTransition::applyUpTo(float elapsed) {
    for (size_t i = 0; i < items_.size(); ++i) {
        const UiTransitionItem& item = items_[i];
        ItemState& s = states_[i];
        if (s.done || item.time > elapsed + kEpsilon)
            continue;
        if (!item.tween || item.duration <= 0.0f) {
            setValue(item, item.to);
            s.done = true;
            continue;
        }
        if (!s.started) {
            s.started = true;
            // The start value is read once per round, when the tween begins. Reading it again each
            // frame would blend from an already moved value.
            s.from = item.hasFrom ? item.from : readValue(item);
        }
        // A tween at 0.5 lasting 2 is halfway when the clock shows 1.5.
        float f = (elapsed - item.time) / item.duration;
        if (f >= 1.0f - kEpsilon) {
            f = 1.0f;
            s.done = true;
        }
        setValue(item, glm::mix(s.from, item.to, uiEase(item.ease, f)));
    }
}

void UiTransition::advance(float seconds) {
    if (!playing_)
        return;
    if (delayLeft_ > 0.0f) {
        delayLeft_ -= seconds;
        if (delayLeft_ > 0.0f)
            return;
        // Time beyond the delay counts towards the round: with 0.3 left, a step of 0.5 moves the
        // clock by 0.2.
        seconds = -delayLeft_;
        delayLeft_ = 0.0f;
    }
    elapsed_ += seconds;
    const float total = totalDuration();
    // One long step can cover several rounds. With a length of 1, three rounds and 2.5 on the
    // clock, two rounds are completed in full and the third is applied at 0.5.
    while (playing_) {
        if (elapsed_ + kEpsilon < total) {
            applyUpTo(elapsed_);
            return;
        }
        applyUpTo(total);
        if (timesLeft_ == 1) {
            finish(true);
            return;
        }
        if (timesLeft_ > 1)
            --timesLeft_;
        // The tolerance lets a round end slightly early, which would otherwise leave a negative
        // clock.
        elapsed_ = std::max(0.0f, elapsed_ - total);
        resetRound();
        if (total <= 0.0f)
            return; // an endless round of no length: once per update
    }
}

// Often reached from inside the timer's own callback; UiTimers then just marks the entry, so the
// running function is not destroyed under itself.
void UiTransition::endTimer() {
    if (timer_ != 0 && UiRoot::exists())
        UiRoot::inst().timers().remove(timer_);
    timer_ = 0;
}

void UiTransition::finish(bool callComplete) {
    playing_ = false;
    endTimer();
    // State is cleared and the callback moved to a local first, so the callback can call play()
    // again without its new settings being wiped.
    auto cb = std::move(onComplete_);
    onComplete_ = nullptr;
    if (callComplete && cb) {
        // The callback may dispose the owner (and with it this transition): touch nothing after.
        try {
            cb();
        } catch (const std::exception& e) {
            engine::logf("Exception in the end of UI transition: {}", e.what());
        }
    }
}

} // namespace uikit

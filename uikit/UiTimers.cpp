/*
 * Keeps timers in a list that update() walks, adding the frame's time to each and calling those
 * that are due. Removal marks an entry first, and the entry is erased at once or, during an
 * update, when the walk is over; this keeps indices and the running callback valid. Lookups
 * therefore have to skip marked entries and those whose owner is gone.
 */
#include "uikit/UiTimers.h"

#include "engine/core/Log.h"
#include "uikit/UiObject.h"

#include <algorithm>
#include <cassert>
#include <exception>

namespace uikit {
namespace {
// Sums of many frame lengths fall a hair short of the interval they should reach.
constexpr double kTolerance = 1e-6;
} // namespace

TimerId UiTimers::insert(std::unique_ptr<Timer> timer, const UiObject* owner) {
    timer->id = nextId_++;
    if (owner) {
        timer->hasOwner = true;
        // Compared by address and never dereferenced, so removeOwnedBy() can match an owner even
        // when the weak pointer no longer locks.
        timer->ownerKey = owner;
        timer->owner = owner->weak_from_this();
        assert(!timer->owner.expired() && "a timer's owner must be held by a std::shared_ptr");
    }
    TimerId id = timer->id;
    timers_.push_back(std::move(timer));
    return id;
}

TimerId UiTimers::add(float interval, int repeat, std::function<void()> callback, const UiObject* owner,
                      bool useTimeScale) {
    if (!callback)
        return 0;
    auto t = std::make_unique<Timer>();
    // A negative interval becomes 0, which is due at every update.
    t->interval = std::max(0.0, double(interval));
    t->remaining = std::max(0, repeat);
    t->scaled = useTimeScale;
    t->tick = std::move(callback);
    return insert(std::move(t), owner);
}

TimerId UiTimers::addUpdate(std::function<void(float)> callback, const UiObject* owner, bool useTimeScale) {
    if (!callback)
        return 0;
    auto t = std::make_unique<Timer>();
    t->everyUpdate = true;
    t->scaled = useTimeScale;
    t->frame = std::move(callback);
    return insert(std::move(t), owner);
}

bool UiTimers::remove(TimerId id) {
    for (auto& t : timers_) {
        if (t->id == id && !t->removed) {
            t->removed = true;
            if (!updating_)
                compact();
            return true;
        }
    }
    return false;
}

void UiTimers::removeOwnedBy(const UiObject* owner) {
    if (!owner)
        return;
    for (auto& t : timers_)
        if (t->hasOwner && t->ownerKey == owner)
            t->removed = true;
    if (!updating_)
        compact();
}

bool UiTimers::exists(TimerId id) const {
    for (const auto& t : timers_)
        if (t->id == id)
            return !t->removed && !ownerGone(*t);
    return false;
}

size_t UiTimers::count() const {
    return size_t(std::count_if(timers_.begin(), timers_.end(),
                                [this](const auto& t) { return !t->removed && !ownerGone(*t); }));
}

void UiTimers::clear() {
    for (auto& t : timers_)
        t->removed = true;
    if (!updating_)
        compact();
}

// Timers without an owner never end this way. The lock holds the owner alive while its disposed
// state is read.
bool UiTimers::ownerGone(const Timer& t) const {
    if (!t.hasOwner)
        return false;
    auto o = t.owner.lock();
    return !o || o->isDisposed();
}

void UiTimers::compact() {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->removed; }),
                  timers_.end());
}

void UiTimers::update(float unscaledSeconds, float timeScale) {
    updating_ = true;
    const double unscaled = std::max(0.0, double(unscaledSeconds));
    const double scaled = unscaled * std::max(0.0, double(timeScale));
    const size_t n = timers_.size(); // timers added by callbacks wait for the next update
    for (size_t i = 0; i < n; ++i) {
        // The reference stays good if a callback adds timers: the vector may move its pointers,
        // but not the timers they point to.
        Timer& t = *timers_[i];
        if (t.removed)
            continue;
        if (ownerGone(t)) {
            t.removed = true;
            continue;
        }
        const double dt = t.scaled ? scaled : unscaled;
        try {
            if (t.everyUpdate) {
                t.frame(float(dt));
                continue;
            }
            t.elapsed += dt;
            if (t.elapsed + kTolerance < t.interval)
                continue;
            // The overshoot is carried over to keep the average rate, but capped at one interval.
            // With an interval of 1, an elapsed 1.2 leaves 0.2, while 3.5 leaves 1 rather than
            // 2.5, so a long stall leads to one extra call in the next update and not a burst.
            t.elapsed = t.interval > 0.0 ? std::min(t.elapsed - t.interval, t.interval) : 0.0;
            // An endless timer has 0 here and is never counted down. The count drops before the
            // call, so a callback that throws has still used up its turn.
            if (t.remaining > 0 && --t.remaining == 0)
                t.removed = true; // before the call, so that the callback sees it gone
            t.tick();
        } catch (const std::exception& e) {
            engine::logf("Exception in UI timer: {}", e.what());
        }
    }
    updating_ = false;
    compact();
}

} // namespace uikit

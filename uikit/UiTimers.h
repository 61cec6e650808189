// The toolkit's shared timers. They run in UiRoot::update(), on unscaled time by default (so a
// window still animates while the game is paused at time scale 0); a timer made with
// useTimeScale counts scaled time instead. A timer with an owner ends when the owner is disposed
// or destroyed, so no timer callback reaches a disposed object.
//
// Callbacks may add and remove timers (themselves included): a timer added during an update first
// runs in the next one; a removed one is not called again, even later in the same update. A timer
// fires at most once per update; an exception from a callback is logged and the update goes on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace uikit {

class UiObject;

using TimerId = uint64_t; // 0 is never a timer

class UiTimers {
public:
    UiTimers() = default;
    UiTimers(const UiTimers&) = delete;
    UiTimers& operator=(const UiTimers&) = delete;

    // Calls `callback` each time `interval` seconds have passed, `repeat` times in all (0: until
    // removed). An interval of 0 fires every update. `owner` (may be null) must be held by a
    // std::shared_ptr; the timer does not keep it alive.
    TimerId add(float interval, int repeat, std::function<void()> callback, const UiObject* owner = nullptr,
                bool useTimeScale = false);
    // Calls `callback` every update with the update's seconds (scaled when useTimeScale).
    TimerId addUpdate(std::function<void(float)> callback, const UiObject* owner = nullptr,
                      bool useTimeScale = false);
    // Stops a timer; false when there is no such running timer.
    bool remove(TimerId id);
    // Stops every timer of `owner`.
    void removeOwnedBy(const UiObject* owner);
    [[nodiscard]] bool exists(TimerId id) const;
    // Running timers.
    [[nodiscard]] size_t count() const;
    void clear();

    // Advances every timer by `unscaledSeconds` (times `timeScale` for the scaled ones).
    void update(float unscaledSeconds, float timeScale);

private:
    struct Timer {
        TimerId id = 0;
        double interval = 0.0;
        int remaining = 0; // calls left; 0 means endless
        bool everyUpdate = false;
        bool scaled = false;
        bool removed = false;
        bool hasOwner = false;
        double elapsed = 0.0;
        const void* ownerKey = nullptr;
        std::weak_ptr<const UiObject> owner;
        std::function<void()> tick;
        std::function<void(float)> frame;
    };
    TimerId insert(std::unique_ptr<Timer> timer, const UiObject* owner);
    [[nodiscard]] bool ownerGone(const Timer& t) const;
    void compact();

    // Entries are heap objects so that a callback adding timers (which may grow the vector)
    // does not move the function being run.
    std::vector<std::unique_ptr<Timer>> timers_;
    TimerId nextId_ = 1;
    bool updating_ = false;
};

} // namespace uikit

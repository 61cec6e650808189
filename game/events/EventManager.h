// The process-wide event bus: models announce changes by name, screens and components listen
// by name. Names are exact, case-sensitive strings (GameEvents holds the game's names).
//
// Dispatch works on a snapshot of the name's listeners: a listener added or removed while a
// dispatch runs takes effect from the next dispatch, and a listener removed during the
// dispatch is still called in it if it had not been reached. An exception thrown by a
// listener ends the dispatch (the later listeners are not called) and reaches the caller of
// DispatchEvent. Main thread only; no locks.
#pragma once

#include "game/events/EventArg.h"
#include "game/events/EventListener.h"

#include <any>
#include <memory>
#include <string_view>
#include <vector>

namespace Tankorb {

class EventManager {
public:
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    // The instance, made on first use; engine::StaticState drops it between tests.
    [[nodiscard]] static EventManager& GetInstance();

    // Subscribes `listener`. A listener already subscribed to the name is moved to the end of
    // the calling order instead of being added twice.
    void AddEventListener(std::string_view eventName, EventListener listener);
    // Unsubscribes the last occurrence of `listener`; the name's entry goes with its last
    // listener. An unknown name or listener changes nothing.
    void RemoveEventListener(std::string_view eventName, const EventListener& listener);
    // Calls every listener of the name, in subscription order, with `sender`.
    void DispatchEvent(std::string_view eventName, const std::any& sender = {});
    // Removes every listener of every name.
    void RemoveAllEvent();

    // One entry per name that has listeners, in the order the names were first subscribed.
    [[nodiscard]] const std::vector<EventArg>& CallbackList() const { return callbackList; }

private:
    EventManager() = default;
    // Linear search from the front; end() when the name has no entry.
    [[nodiscard]] std::vector<EventArg>::iterator find(std::string_view eventName);

    std::vector<EventArg> callbackList;

    static std::unique_ptr<EventManager> eventManager;
};

} // namespace Tankorb

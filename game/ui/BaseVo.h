// The root of every screen, window and widget: remembers this object's event-bus subscriptions so
// that Dispose() removes them all together, and no listener of a disposed object is called again.
#pragma once

#include "game/events/EventArg.h"
#include "game/events/EventListener.h"

#include <any>
#include <string_view>
#include <vector>

namespace Tankorb {

class BaseVo {
public:
    BaseVo() = default;
    virtual ~BaseVo();
    BaseVo(const BaseVo&) = delete;
    BaseVo& operator=(const BaseVo&) = delete;

    // Subscribes `listener` on the event bus and records it under the name. Subscribing the same
    // listener to the same name again records it once (the bus keeps it once too).
    void AddEventListener(std::string_view eventName, EventListener listener);
    // Unsubscribes it on the bus and forgets it; nothing when this object has no entry for the
    // name.
    void RemoveEventListener(std::string_view eventName, const EventListener& listener);
    // Dispatches on the event bus.
    void DispatchEvent(std::string_view eventName, const std::any& sender = {});
    // Removes every recorded subscription, last entry first. Safe to call again.
    virtual void Dispose();

    // This object's subscriptions: one entry per event name.
    std::vector<EventArg> callbackList;
};

} // namespace Tankorb

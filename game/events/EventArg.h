// One entry of the event bus: an event name and its listeners in subscription order (the
// multicast callback of that name).
#pragma once

#include "game/events/EventListener.h"

#include <string>
#include <vector>

namespace Tankorb {

class EventArg {
public:
    EventArg(std::string argName, EventListener first);

    std::string ArgName;
    std::vector<EventListener> CallBack;

    // Removes the last occurrence of `listener`; false when it is not there.
    bool RemoveLast(const EventListener& listener);
    // Adds `listener` at the end of the calling order.
    void Append(EventListener listener);
};

} // namespace Tankorb

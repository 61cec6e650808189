/*
 * Keeps the listeners of one event name in calling order; removal searches from the back and
 * matches listeners by identity, not by callable.
 */
#include "game/events/EventArg.h"

#include <algorithm>

namespace Tankorb {

EventArg::EventArg(std::string argName, EventListener first) : ArgName(std::move(argName)) {
    CallBack.push_back(std::move(first));
}

bool EventArg::RemoveLast(const EventListener& listener) {
    auto it = std::find(CallBack.rbegin(), CallBack.rend(), listener);
    if (it == CallBack.rend())
        return false;
    // The base of a reverse iterator lies one element further on, so stepping first makes it point
    // at the match itself.
    CallBack.erase(std::next(it).base());
    return true;
}

void EventArg::Append(EventListener listener) {
    CallBack.push_back(std::move(listener));
}

} // namespace Tankorb

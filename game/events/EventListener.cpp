/*
 * Builds listeners around a shared, immutable callable, so copying a listener does not copy its
 * callable.
 */
#include "game/events/EventListener.h"

namespace Tankorb {

EventListener::EventListener(const void* target, const void* method, std::string name, Event_CallBack call)
    : target_(target), method_(method), name_(std::move(name)),
      call_(std::make_shared<const Event_CallBack>(std::move(call))) {}

EventListener EventListener::Bind(const void* owner, std::string name, Event_CallBack callback) {
    // The null method keeps these apart from listeners made by Of, which carry a tag address.
    return EventListener(owner, nullptr, std::move(name), std::move(callback));
}

} // namespace Tankorb

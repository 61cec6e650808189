/*
 * Maps event names to listener lists and calls them synchronously on the dispatching thread.
 * Subscribing creates a name's entry when needed, and unsubscribing the last listener erases it.
 * Dispatch and both subscription calls locate the entry through the same linear search, and an
 * iterator from it holds only until the list changes.
 */
#include "game/events/EventManager.h"

#include "engine/core/StaticState.h"

#include <algorithm>

namespace Tankorb {

std::unique_ptr<EventManager> EventManager::eventManager;

namespace {
engine::StaticState::Registrar resetEventManager{[] {
    // Drop every subscription: a fresh bus is made on next use.
    EventManager::GetInstance().RemoveAllEvent();
}};
} // namespace

EventManager& EventManager::GetInstance() {
    // The constructor is private, so std::make_unique could not be used here.
    if (!eventManager)
        eventManager.reset(new EventManager());
    return *eventManager;
}

std::vector<EventArg>::iterator EventManager::find(std::string_view eventName) {
    return std::find_if(callbackList.begin(), callbackList.end(),
                        [eventName](const EventArg& arg) { return arg.ArgName == eventName; });
}

void EventManager::AddEventListener(std::string_view eventName, EventListener listener) {
    auto entry = find(eventName);
    if (entry == callbackList.end()) {
        callbackList.emplace_back(std::string(eventName), std::move(listener));
        return;
    }
    // Removing before appending moves a repeated listener to the end: A, B becomes B, A when A
    // subscribes again. The stored callable is replaced too, which matters for Bind, where equal
    // identity may come with a different callable.
    entry->RemoveLast(listener);
    entry->Append(std::move(listener));
}

void EventManager::RemoveEventListener(std::string_view eventName, const EventListener& listener) {
    auto entry = find(eventName);
    if (entry == callbackList.end())
        return;
    entry->RemoveLast(listener);
    if (entry->CallBack.empty())
        callbackList.erase(entry);
}

void EventManager::DispatchEvent(std::string_view eventName, const std::any& sender) {
    auto entry = find(eventName);
    if (entry == callbackList.end())
        return;
    // Listeners may change callbackList (and so invalidate `entry`): call a copy.
    const std::vector<EventListener> snapshot = entry->CallBack;
    for (const EventListener& listener : snapshot)
        listener(sender);
}

void EventManager::RemoveAllEvent() {
    while (!callbackList.empty()) {
        callbackList.back().CallBack.clear();
        callbackList.pop_back();
    }
}

} // namespace Tankorb

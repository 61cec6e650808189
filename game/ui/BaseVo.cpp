#include "game/ui/BaseVo.h"

#include "game/events/EventManager.h"

#include <algorithm>

namespace Tankorb {

BaseVo::~BaseVo() {
    // A derived object's Dispose has run from its own destructor; this catches a plain BaseVo.
    BaseVo::Dispose();
}

void BaseVo::AddEventListener(std::string_view eventName, EventListener listener) {
    EventManager::GetInstance().AddEventListener(eventName, listener);
    auto entry = std::find_if(callbackList.begin(), callbackList.end(),
                              [&](const EventArg& arg) { return arg.ArgName == eventName; });
    if (entry == callbackList.end()) {
        callbackList.emplace_back(std::string(eventName), std::move(listener));
        return;
    }
    // The bus moves a repeated listener to the end; the record follows it and keeps it once.
    entry->RemoveLast(listener);
    entry->Append(std::move(listener));
}

void BaseVo::RemoveEventListener(std::string_view eventName, const EventListener& listener) {
    auto entry = std::find_if(callbackList.begin(), callbackList.end(),
                              [&](const EventArg& arg) { return arg.ArgName == eventName; });
    if (entry == callbackList.end())
        return;
    EventManager::GetInstance().RemoveEventListener(eventName, listener);
    entry->RemoveLast(listener);
    if (entry->CallBack.empty())
        callbackList.erase(entry);
}

void BaseVo::DispatchEvent(std::string_view eventName, const std::any& sender) {
    EventManager::GetInstance().DispatchEvent(eventName, sender);
}

void BaseVo::Dispose() {
    if (callbackList.empty())
        return;
    // Taken out first: a listener removal cannot reach back into a list being walked.
    std::vector<EventArg> entries = std::move(callbackList);
    callbackList.clear();
    EventManager& bus = EventManager::GetInstance();
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        for (auto listener = entry->CallBack.rbegin(); listener != entry->CallBack.rend(); ++listener)
            bus.RemoveEventListener(entry->ArgName, *listener);
    }
}

} // namespace Tankorb

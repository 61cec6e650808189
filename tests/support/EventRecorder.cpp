/*
 * Subscribes one listener per name on the global event manager and appends each name to events as
 * it arrives. The destructor unsubscribes them.
 */
#include "support/EventRecorder.h"

#include "game/events/EventListener.h"
#include "game/events/EventManager.h"

#include <gtest/gtest.h>
#include <utility>

namespace testsupport {

EventRecorder::EventRecorder(std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
        names_.emplace_back(name);
        std::string recorded(name);
        Tankorb::EventManager::GetInstance().AddEventListener(
            name, Tankorb::EventListener::Bind(this, recorded, [this, recorded](const std::any& data) {
                events.push_back(recorded);
                // EXPECT does not abort, so recording goes on after a failure.
                EXPECT_FALSE(data.has_value()) << recorded << " carries no argument";
            }));
    }
}

EventRecorder::~EventRecorder() {
    // The callback here is empty, so removal relies on the same owner and name as at registration.
    for (const std::string& name : names_)
        Tankorb::EventManager::GetInstance().RemoveEventListener(
            name, Tankorb::EventListener::Bind(this, name, [](const std::any&) {}));
}

std::vector<std::string> EventRecorder::take() {
    return std::exchange(events, {});
}

} // namespace testsupport

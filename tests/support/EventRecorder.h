// Records the events of the given names, in the order they are dispatched on the game's event
// bus, and checks that each carries no argument (the models' change events never do).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class EventRecorder {
public:
    explicit EventRecorder(std::initializer_list<std::string_view> names);
    ~EventRecorder();
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    // The names recorded since the last take(), then forgets them.
    std::vector<std::string> take();
    std::vector<std::string> events;

private:
    std::vector<std::string> names_;
};

} // namespace testsupport

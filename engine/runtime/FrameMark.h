// Marks of start-up moments for timing from outside (scripts/first-frame-ratio): when the
// environment variable TANKORB_MARK_FIRST_FRAME is set, the moment a frame was handed to the
// display is written to stderr as "<name> swapped at <ns> ns, cpu <ns> ns" (CLOCK_MONOTONIC and
// the process's CPU time), once per mark. Without the variable nothing is written and a watched
// condition is never asked.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class FrameMark {
public:
    // The variable is set: marks are written.
    [[nodiscard]] static bool enabled();
    // Writes the mark line for `name` now.
    static void write(const std::string& name);

    // Watches `ready`: after the first presented frame for which it holds, `name` is written and
    // the watch ends. Ignored while marks are off.
    void watch(std::string name, std::function<bool()> ready);
    // Called after each frame was presented.
    void afterPresent();

private:
    struct Watch {
        std::string name;
        std::function<bool()> ready;
    };
    std::vector<Watch> watches_;
};

} // namespace engine

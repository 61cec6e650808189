/*
 * Keeps a list of named conditions and, after a presented frame, writes one timestamp line to
 * stderr for each condition that holds, then drops it. Engine::runFrame calls afterPresent right
 * after the platform's present(), so without a platform no condition is asked.
 */
#include "engine/runtime/FrameMark.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace engine {

bool FrameMark::enabled() {
    return std::getenv("TANKORB_MARK_FIRST_FRAME") != nullptr;
}

void FrameMark::write(const std::string& name) {
    timespec now{}, cpu{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    std::fprintf(stderr, "%s swapped at %lld ns, cpu %lld ns\n", name.c_str(),
                 static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                 static_cast<long long>(cpu.tv_sec) * 1000000000LL + cpu.tv_nsec);
    std::fflush(stderr);
}

void FrameMark::watch(std::string name, std::function<bool()> ready) {
    // An empty `ready` is refused here because calling it in afterPresent would throw
    // std::bad_function_call.
    if (!enabled() || !ready)
        return;
    // Watching a name again replaces its condition (a set-up that runs twice marks once).
    std::erase_if(watches_, [&](const Watch& w) { return w.name == name; });
    watches_.push_back({std::move(name), std::move(ready)});
}

void FrameMark::afterPresent() {
    if (watches_.empty())
        return;
    std::vector<std::string> done;
    for (const Watch& w : watches_)
        if (w.ready())
            done.push_back(w.name);
    for (const std::string& name : done)
        write(name);
    // Erasing by name drops just the marks written above, since watch() keeps names unique.
    std::erase_if(watches_, [&](const Watch& w) { return std::ranges::find(done, w.name) != done.end(); });
}

} // namespace engine

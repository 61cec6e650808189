// One place where every piece of process-wide state can be reset, so that each test starts a
// fresh game. A class with static state registers its reset function once (usually from a
// static registrar object in its .cpp); resetAll() calls them in reverse order of registration.
#pragma once

#include <functional>

namespace engine {

class StaticState {
public:
    using ResetFn = std::function<void()>;
    static void add(ResetFn reset);
    static void resetAll();

    // `static engine::StaticState::Registrar reg{[] { ... }};` in a .cpp registers at start-up.
    struct Registrar {
        explicit Registrar(ResetFn reset) { add(std::move(reset)); }
    };
};

} // namespace engine

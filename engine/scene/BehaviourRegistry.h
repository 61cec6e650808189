// Behaviour types by name, so templates and scene files can name the game's behaviours
// ({"type": "Movement"}). The table is process-wide and holds code, not game state: it is not
// cleared by StaticState::resetAll. Register explicitly at start-up (a function called by the
// app and by test fixtures) rather than from static objects, which the linker may drop from a
// static library.
#pragma once

#include "engine/scene/Behaviour.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class BehaviourRegistry {
public:
    using Factory = std::function<std::unique_ptr<Behaviour>()>;

    // Registers (or replaces) the type made by `factory` under `name`.
    static void add(std::string name, Factory factory);
    template <typename T>
    static void add(std::string name) {
        add(std::move(name), [] { return std::unique_ptr<Behaviour>(std::make_unique<T>()); });
    }
    static void remove(std::string_view name);
    [[nodiscard]] static bool has(std::string_view name);
    // A new behaviour of the named type, or null for an unknown name.
    [[nodiscard]] static std::unique_ptr<Behaviour> create(std::string_view name);
    [[nodiscard]] static std::vector<std::string> names();
};

} // namespace engine

/*
 * Keeps factories in one process-wide map from type name to factory, which create() looks up and
 * calls.
 */
#include "engine/scene/BehaviourRegistry.h"

#include <map>

namespace engine {
namespace {
// The function-local static is built on first use, so registering works however early it happens.
// std::less<> allows lookups by string_view without building a string.
std::map<std::string, BehaviourRegistry::Factory, std::less<>>& table() {
    static std::map<std::string, BehaviourRegistry::Factory, std::less<>> factories;
    return factories;
}
} // namespace

void BehaviourRegistry::add(std::string name, Factory factory) {
    table()[std::move(name)] = std::move(factory);
}

void BehaviourRegistry::remove(std::string_view name) {
    auto it = table().find(name);
    if (it != table().end())
        table().erase(it);
}

bool BehaviourRegistry::has(std::string_view name) {
    return table().find(name) != table().end();
}

std::unique_ptr<Behaviour> BehaviourRegistry::create(std::string_view name) {
    auto it = table().find(name);
    // An empty factory also gives null, although has() answers true for its name.
    if (it == table().end() || !it->second)
        return nullptr;
    return it->second();
}

std::vector<std::string> BehaviourRegistry::names() {
    std::vector<std::string> out;
    for (const auto& [name, factory] : table())
        out.push_back(name);
    return out;
}

} // namespace engine

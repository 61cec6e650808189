/*
 * Finds a keyed entry in a JSON object, either directly in it or in its nested "components"
 * object. Both find() overloads and findObject() go through holderOf(), so they share one order of
 * search.
 */
#include "engine/scene/ComponentData.h"

namespace engine {
namespace {

template <typename Json>
Json* holderIn(Json& data, std::string_view key) {
    if (!data.is_object())
        return nullptr;
    // The top level wins: for key "a", {"a": 1, "components": {"a": 2}} yields the outer object,
    // so find() gives 1.
    if (data.contains(key))
        return &data;
    if (auto c = data.find("components"); c != data.end() && c->is_object() && c->contains(key))
        return &*c;
    return nullptr;
}

} // namespace

nlohmann::json* ComponentData::holderOf(nlohmann::json& data, std::string_view key) { return holderIn(data, key); }

const nlohmann::json* ComponentData::holderOf(const nlohmann::json& data, std::string_view key) {
    return holderIn(data, key);
}

const nlohmann::json* ComponentData::find(const nlohmann::json& data, std::string_view key) {
    const nlohmann::json* holder = holderOf(data, key);
    return holder != nullptr ? &*holder->find(key) : nullptr;
}

nlohmann::json* ComponentData::find(nlohmann::json& data, std::string_view key) {
    nlohmann::json* holder = holderOf(data, key);
    return holder != nullptr ? &*holder->find(key) : nullptr;
}

const nlohmann::json* ComponentData::findObject(const nlohmann::json& data, std::string_view key) {
    const nlohmann::json* found = find(data, key);
    // A top-level entry of another type gives null; "components" is not tried instead.
    return found != nullptr && found->is_object() ? found : nullptr;
}

} // namespace engine

// A scene object's component definitions as data: a template may write a member ("mesh",
// "material", "camera", "light", ...) directly on the node or under its "components" object.
// Renderers and helpers look members up through here so that both spellings mean the same.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

class ComponentData {
public:
    // The member `key` of an object's data, directly or under "components" (the direct one wins);
    // null when neither has it or `data` is not an object.
    [[nodiscard]] static const nlohmann::json* find(const nlohmann::json& data, std::string_view key);
    [[nodiscard]] static nlohmann::json* find(nlohmann::json& data, std::string_view key);
    // find(), but only when the member is a JSON object.
    [[nodiscard]] static const nlohmann::json* findObject(const nlohmann::json& data, std::string_view key);
    // The object that holds `key` (`data` itself or its "components"), or null.
    [[nodiscard]] static nlohmann::json* holderOf(nlohmann::json& data, std::string_view key);
    [[nodiscard]] static const nlohmann::json* holderOf(const nlohmann::json& data, std::string_view key);
};

} // namespace engine

#include "game/core/GameSettings.h"

#include "engine/core/StaticState.h"
#include "engine/util/Json.h"

#include <fmt/format.h>
#include <fstream>
#include <sstream>

namespace Tankorb {
namespace {
engine::StaticState::Registrar resetSettings{[] { GameSettings::Reset(); }};

// Reads an optional string member; a member of another kind is an error.
std::optional<std::string> readString(const nlohmann::json& obj, const char* name, std::string& out,
                                      std::string_view where) {
    auto it = obj.find(name);
    if (it == obj.end())
        return std::nullopt;
    if (!it->is_string())
        return fmt::format("{}: \"{}\" must be a string", where, name);
    out = it->get<std::string>();
    return std::nullopt;
}
} // namespace

GameSettings& GameSettings::current() {
    static GameSettings settings;
    return settings;
}

void GameSettings::Reset() {
    current() = GameSettings{};
}

std::optional<std::string> GameSettings::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fmt::format("{}: cannot read the settings file", path);
    std::ostringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), path);
}

std::optional<std::string> GameSettings::LoadText(std::string_view text, std::string_view source) {
    engine::JsonParse parsed = engine::parseJson(text, source);
    if (!parsed.value)
        return parsed.error;
    const nlohmann::json& root = *parsed.value;
    if (!root.is_object())
        return fmt::format("{}: the settings must be a JSON object", source);

    GameSettings next = current();
    if (auto it = root.find("timeServers"); it != root.end()) {
        if (!it->is_array() || it->empty())
            return fmt::format("{}: \"timeServers\" must be a non-empty array of strings", source);
        next.timeServers.clear();
        for (const auto& url : *it) {
            if (!url.is_string())
                return fmt::format("{}: \"timeServers\" must be a non-empty array of strings", source);
            next.timeServers.push_back(url.get<std::string>());
        }
    }
    if (auto it = root.find("cashServer"); it != root.end()) {
        if (!it->is_object())
            return fmt::format("{}: \"cashServer\" must be an object", source);
        std::string where = fmt::format("{}: cashServer", source);
        for (auto [name, field] :
             {std::pair{"production", &next.cashServerProduction}, std::pair{"test", &next.cashServerTest},
              std::pair{"requestKey", &next.cashRequestKey},
              std::pair{"responseKey", &next.cashResponseKey}}) {
            if (auto error = readString(*it, name, *field, where))
                return error;
        }
    }
    if (auto error = readString(root, "helpPageHost", next.helpPageHost, source))
        return error;
    current() = std::move(next);
    return std::nullopt;
}

} // namespace Tankorb

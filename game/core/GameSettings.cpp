/*
 * Turns JSON text into the process-wide settings. LoadFile reads the whole file and hands it to
 * LoadText, which lets parse() edit a copy of the current settings and assigns it when parse()
 * returns, so an error leaves the old settings in force. The helpers report the first bad member
 * by throwing SettingsError; LoadText then searches the raw text for that member's key to give a
 * line and column. Members a file leaves out mostly keep their present values, so successive loads
 * add up until Reset.
 */
#include "game/core/GameSettings.h"

#include "engine/core/StaticState.h"
#include "engine/util/Json.h"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <span>
#include <sstream>

namespace Tankorb {
namespace {
engine::StaticState::Registrar resetSettings{[] { GameSettings::Reset(); }};

// A member missing from these lists is refused, so a new setting needs its name here as well as
// its own branch in parse().
constexpr std::string_view kTopMembers[] = {"timeServers", "cashServer", "helpPageHost"};
constexpr std::string_view kCashMembers[] = {"production", "test", "requestKey", "responseKey"};

// A settings error: the message and, when known, the member it is about (for its position).
struct SettingsError {
    std::string text;
    std::string member;      // "" when the error is about the whole file
    size_t searchFrom = 0;   // where in the text to look for the member's key
};

// Byte offset of the key "name" (followed by ':') at or after `from`, or npos.
size_t keyOffset(std::string_view text, std::string_view name, size_t from) {
    const std::string quoted = fmt::format("\"{}\"", name);
    // A match without a colon after it is a value, not a key: in {"a": "test", "test": 1} the
    // first "test" is passed over and the offset of the second one's opening quote is returned.
    for (size_t at = text.find(quoted, from); at != std::string_view::npos; at = text.find(quoted, at + 1)) {
        size_t after = at + quoted.size();
        while (after < text.size() && (text[after] == ' ' || text[after] == '\t' || text[after] == '\r' ||
                                       text[after] == '\n'))
            ++after;
        if (after < text.size() && text[after] == ':')
            return at;
    }
    return std::string_view::npos;
}

std::string joined(std::span<const std::string_view> names) {
    std::string out;
    for (std::string_view name : names)
        out += (out.empty() ? "" : ", ") + std::string(name);
    return out;
}

void refuseUnknown(const nlohmann::json& obj, std::span<const std::string_view> known, std::string_view where,
                   size_t searchFrom) {
    for (const auto& [name, value] : obj.items()) {
        // The prefix goes into the message but not into the searched name: a wrong
        // "cashServer.tset" is looked up as "tset", the way it stands in the text.
        if (std::find(known.begin(), known.end(), name) == known.end())
            throw SettingsError{fmt::format("unknown member \"{}{}\" (known: {})", where, name, joined(known)),
                                name, searchFrom};
    }
}

// An address of a server: http:// or https:// and a host. Trailing '/' are dropped when
// `trimSlash`, so that a path can be appended.
std::string readAddress(const nlohmann::json& value, std::string_view member, size_t searchFrom, bool trimSlash) {
    if (!value.is_string())
        throw SettingsError{fmt::format("\"{}\" must be a text", member), std::string(member), searchFrom};
    std::string url = value.get<std::string>();
    std::string_view rest = url;
    for (std::string_view scheme : {"http://", "https://"})
        if (rest.rfind(scheme, 0) == 0)
            rest.remove_prefix(scheme.size());
    if (rest.size() == url.size() || rest.empty() || rest.front() == '/')
        throw SettingsError{
            fmt::format("\"{}\" must be an http:// or https:// address with a host, not \"{}\"", member, url),
            std::string(member), searchFrom};
    if (trimSlash)
        while (url.back() == '/')
            url.pop_back();
    return url;
}

std::string readText(const nlohmann::json& value, std::string_view member, size_t searchFrom) {
    if (!value.is_string())
        throw SettingsError{fmt::format("\"{}\" must be a text", member), std::string(member), searchFrom};
    return value.get<std::string>();
}

void addTimeServer(std::vector<std::string>& list, const std::string& base) {
    if (base.empty())
        return;
    std::string url = base + std::string(GameSettings::TIME_PATH);
    if (std::find(list.begin(), list.end(), url) == list.end())
        list.push_back(std::move(url));
}

GameSettings parse(const nlohmann::json& root, std::string_view text, GameSettings next) {
    if (!root.is_object())
        throw SettingsError{"the settings must be a JSON object", "", 0};
    refuseUnknown(root, kTopMembers, "", 0);

    if (auto it = root.find("cashServer"); it != root.end()) {
        const size_t at = keyOffset(text, "cashServer", 0);
        const size_t inside = at == std::string_view::npos ? 0 : at;
        if (!it->is_object())
            throw SettingsError{"\"cashServer\" must be an object", "cashServer", 0};
        refuseUnknown(*it, kCashMembers, "cashServer.", inside);
        if (auto m = it->find("production"); m != it->end())
            next.cashServerProduction = readAddress(*m, "production", inside, true);
        if (auto m = it->find("test"); m != it->end())
            next.cashServerTest = readAddress(*m, "test", inside, true);
        if (auto m = it->find("requestKey"); m != it->end())
            next.cashRequestKey = readText(*m, "requestKey", inside);
        if (auto m = it->find("responseKey"); m != it->end())
            next.cashResponseKey = readText(*m, "responseKey", inside);
        // The cash server's own clock serves the network time (see the header).
        if (!root.contains("timeServers")) {
            // Built from next, not from this file alone: an address kept from an earlier load is
            // included too.
            next.timeServers.clear();
            addTimeServer(next.timeServers, next.cashServerProduction);
            addTimeServer(next.timeServers, next.cashServerTest);
        }
        if (!root.contains("helpPageHost"))
            next.helpPageHost = next.cashServerProduction;
    }
    if (auto it = root.find("timeServers"); it != root.end()) {
        const char* kind = "\"timeServers\" must be a list of http:// or https:// addresses";
        if (!it->is_array())
            throw SettingsError{kind, "timeServers", 0};
        // An explicit list replaces the old one, and an empty list leaves no time servers. Entries
        // are kept as written, trailing '/' included.
        next.timeServers.clear();
        for (const auto& url : *it)
            next.timeServers.push_back(readAddress(url, "timeServers", 0, false));
    }
    if (auto it = root.find("helpPageHost"); it != root.end())
        next.helpPageHost = readAddress(*it, "helpPageHost", 0, true);
    return next;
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
    std::error_code ec;
    // A missing path gives false here, with the error in ec instead of an exception, and is
    // reported by the failed open below.
    if (std::filesystem::is_directory(path, ec))
        return fmt::format("{}: is a folder, not a settings file", path);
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
    try {
        current() = parse(*parsed.value, text, current());
    } catch (const SettingsError& e) {
        // Without a member, or when its key is not found, the message names the source alone;
        // otherwise it reads like "settings.json:3:5: ...".
        size_t at = e.member.empty() ? std::string_view::npos : keyOffset(text, e.member, e.searchFrom);
        if (at == std::string_view::npos)
            return fmt::format("{}: {}", source, e.text);
        engine::TextPosition pos = engine::positionOf(text, at);
        return fmt::format("{}:{}:{}: {}", source, pos.line, pos.column, e.text);
    }
    return std::nullopt;
}

} // namespace Tankorb

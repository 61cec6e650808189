/*
 * Holds one process-wide configuration and answers the desktop SDK queries from it. LoadFile reads
 * a file, has Parse build a fresh Config, and hands it to Configure only when the whole text was
 * accepted. A channel set by SetChannel is stored apart from the configuration, so it survives
 * each replacement until Reset.
 */
#include "game/sdk/DesktopSdk.h"

#include "engine/core/StaticState.h"
#include "engine/util/Json.h"

#include <algorithm>
#include <fmt/format.h>
#include <fstream>
#include <sstream>

namespace Qs {
namespace {
DesktopSdk::Config current;
std::optional<std::string> channelOverride;
// Kept beside the configuration because an empty channel text cannot show whether the file named
// one.
bool fileNamedChannel = false;

engine::StaticState::Registrar resetDesktopSdk{[] { DesktopSdk::Reset(); }};

// Thrown by the member readers and caught inside Parse, which puts the source name in front of the
// text.
struct MemberError {
    std::string text;
};

void readText(const nlohmann::json& value, const std::string& member, std::string& out) {
    if (!value.is_string())
        throw MemberError{"member \"" + member + "\" must be a string"};
    out = value.get<std::string>();
}

void readBool(const nlohmann::json& value, const std::string& member, bool& out) {
    if (!value.is_boolean())
        throw MemberError{"member \"" + member + "\" must be true or false"};
    out = value.get<bool>();
}
} // namespace

DesktopSdk::ParseResult DesktopSdk::Parse(std::string_view text, std::string_view source) {
    engine::JsonParse parsed = engine::parseJson(text, source);
    if (!parsed.value)
        return {std::nullopt, parsed.error};
    const nlohmann::json& root = *parsed.value;
    if (!root.is_object())
        return {std::nullopt, fmt::format("{}: the desktop SDK file must hold a JSON object", source)};

    // Filled from the defaults, so members absent from the text keep them; an error discards it
    // half filled.
    Config config;
    try {
        for (const auto& [member, value] : root.items()) {
            if (member == "channel")
                readText(value, member, config.channel);
            else if (member == "projectId")
                readText(value, member, config.projectId);
            else if (member == "appId")
                readText(value, member, config.appId);
            else if (member == "imei")
                readText(value, member, config.imei);
            else if (member == "lsn")
                readText(value, member, config.lsn);
            else if (member == "packageName")
                readText(value, member, config.packageName);
            else if (member == "redPacketSwitch")
                readText(value, member, config.redPacketSwitch);
            else if (member == "userInfo")
                readText(value, member, config.userInfo);
            else if (member == "adsReadyAll")
                readBool(value, member, config.adsReadyAll);
            else if (member == "videoWatched")
                readBool(value, member, config.videoWatched);
            else if (member == "adOpenInLevel")
                readBool(value, member, config.adOpenInLevel);
            else if (member == "supportExit")
                readBool(value, member, config.supportExit);
            else if (member == "login")
                readBool(value, member, config.login);
            else if (member == "userInfoResult")
                readBool(value, member, config.userInfoResult);
            else if (member == "adsReady") {
                if (!value.is_array())
                    throw MemberError{"member \"adsReady\" must be a list of placement names"};
                for (const auto& name : value) {
                    if (!name.is_string())
                        throw MemberError{"member \"adsReady\" must be a list of placement names"};
                    config.adsReady.push_back(name.get<std::string>());
                }
            } else if (member == "videoDelay") {
                // Whole numbers and 0 pass, while -1 or the text "3" is rejected.
                if (!value.is_number() || value.get<double>() < 0.0)
                    throw MemberError{"member \"videoDelay\" must be a number of seconds >= 0"};
                config.videoDelay = value.get<double>();
            } else {
                throw MemberError{"unknown member \"" + member + "\""};
            }
        }
    } catch (const MemberError& e) {
        // For example, {"login": 1} read from sdk.json gives: sdk.json: member "login" must be
        // true or false.
        return {std::nullopt, fmt::format("{}: {}", source, e.text)};
    }
    // Tests for the member's presence, not its text, so "channel": "" still counts as named.
    return {std::move(config), {}, root.contains("channel")};
}

void DesktopSdk::Configure(Config config) {
    current = std::move(config);
    // The assignment above replaced the channel too, so the override must be put back afterwards.
    // After SetChannel("a"), a file naming "b" still leaves "a".
    if (channelOverride)
        current.channel = *channelOverride;
}

std::string DesktopSdk::LoadFile(const std::filesystem::path& file) {
    // Opening a folder as a stream can succeed on some systems, so it is ruled out first. With ec
    // the test does not throw, and a missing path falls through to the open check below.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec))
        return fmt::format("{}: is a folder, not a desktop SDK file", file.string());
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return fmt::format("{}: cannot read the desktop SDK file", file.string());
    std::ostringstream text;
    text << in.rdbuf();
    ParseResult parsed = Parse(text.str(), file.string());
    if (!parsed.config)
        return parsed.error;
    // Reached only after a successful parse, so a failed load leaves both the configuration and
    // the channel flag as they were.
    Configure(std::move(*parsed.config));
    fileNamedChannel = parsed.channelNamed;
    return {};
}

void DesktopSdk::SetChannel(std::string channel) {
    // Copied before the move below, which would leave nothing reliable to store as the override.
    channelOverride = channel;
    current.channel = std::move(channel);
}

const DesktopSdk::Config& DesktopSdk::config() {
    return current;
}

bool DesktopSdk::IsAdReady(std::string_view adName) {
    // adsReadyAll makes even unlisted names ready; otherwise the name must match an entry exactly,
    // including case.
    return current.adsReadyAll ||
           std::find(current.adsReady.begin(), current.adsReady.end(), adName) != current.adsReady.end();
}

bool DesktopSdk::HasChannel() {
    return channelOverride.has_value() || fileNamedChannel;
}

// Clears all three variables together; a leftover override would return at the next Configure.
void DesktopSdk::Reset() {
    current = Config{};
    channelOverride.reset();
    fileNamedChannel = false;
}

} // namespace Qs

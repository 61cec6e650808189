// What the desktop program's SDK answers in place of the maker's Android SDK: the
// configuration that the desktop implementations (ADPc, CorePc, ...) read at every call.
// Without a configuration every answer is the stub's: false, zero or "".
//
// The `--sdk` file is a JSON object whose members are all optional:
//   channel, projectId, appId, imei, lsn, packageName, redPacketSwitch   texts
//   adsReady        list of placement names that are ready
//   adsReadyAll     every placement is ready
//   videoWatched    a rewarded video is watched to the end
//   videoDelay      seconds of real time a video plays (a placeholder with a countdown) before
//                   its result arrives (default 3, >= 0; 0: at once, nothing shown)
//   adOpenInLevel   the answer of IsAdBeOpenInLevel
//   supportExit     the SDK has its own exit dialog
//   login           the login result
//   userInfo        the user record text; userInfoResult: whether fetching it succeeded
// `--channel NAME` sets the channel alone and wins over the file's, whichever comes first. When
// neither names one the desktop program plays kReleaseChannel, the home edition's release.
//
// Start-up (app/main) calls LoadFile() for --sdk (a non-empty result is a fatal error naming the
// file and line:column) and SetChannel() for --channel. Reset between tests.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Qs {

class DesktopSdk {
public:
    DesktopSdk() = delete;

    struct Config {
        std::string channel;
        std::string projectId;
        std::string appId;
        std::string imei;
        std::string lsn;
        std::string packageName;
        std::string redPacketSwitch;
        std::vector<std::string> adsReady;
        bool adsReadyAll = false;
        bool videoWatched = false;
        double videoDelay = 3.0;
        bool adOpenInLevel = false;
        bool supportExit = false;
        bool login = false;
        std::string userInfo;
        bool userInfoResult = false;
    };

    // The channel of a desktop program that names none: the home edition's release build (not
    // the test build, no ad-free test variant, not the overseas edition). The test build is
    // "test", the overseas edition "google".
    static constexpr const char* kReleaseChannel = "desktop";

    struct ParseResult {
        std::optional<Config> config; // empty on error
        std::string error;            // "source:line:column: what" or "source: member ...: what"
        bool channelNamed = false;    // the text has a "channel" member
    };
    // Reads a configuration from JSON text; `source` names the file in errors. A member of the
    // wrong type and an unknown member are errors too (a misspelt member would otherwise
    // silently give stub answers).
    [[nodiscard]] static ParseResult Parse(std::string_view text, std::string_view source);

    // Replaces the configuration (a --channel given earlier stays in force).
    static void Configure(Config config);
    // Reads and applies the file; "" on success, else the error (the configuration is unchanged).
    [[nodiscard]] static std::string LoadFile(const std::filesystem::path& file);
    // The channel alone, kept over later Configure/LoadFile calls.
    static void SetChannel(std::string channel);
    // Whether SetChannel() or a loaded file named the channel (an empty name counts).
    [[nodiscard]] static bool HasChannel();

    [[nodiscard]] static const Config& config();
    // Ready when every placement is ready or the name is listed.
    [[nodiscard]] static bool IsAdReady(std::string_view adName);

    // Back to no configuration and no channel.
    static void Reset();
};

} // namespace Qs

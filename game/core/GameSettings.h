// Build settings that a deployment may change without a new build: the addresses asked for the
// network time, the cash server's addresses and signing keys, and the host of the built-in
// withdrawal help page. Read from the --settings JSON file; every member is optional and
// defaults to the values below.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tankorb {

class GameSettings {
public:
    std::vector<std::string> timeServers = {
        "https://config.example/getTime", // the maker's configuration server (domestic)
        "https://media.example/getTime",  // the maker's overseas media server
        "http://www.example.com/",        // a large public web portal; only its "Date" header is read
    };
    std::string cashServerProduction = "https://cash.example:8443";
    std::string cashServerTest = "http://cash-test.example:8080";
    std::string cashRequestKey = "kvmt4938";
    std::string cashResponseKey = "hpyg571";
    std::string helpPageHost = "http://help.example";

    // The settings in force (defaults until Load/Apply).
    [[nodiscard]] static GameSettings& current();
    // Reads a settings file into current(). On error (missing file, malformed JSON, a member of
    // the wrong kind) current() is unchanged and the message names the file and the position.
    [[nodiscard]] static std::optional<std::string> LoadFile(const std::string& path);
    [[nodiscard]] static std::optional<std::string> LoadText(std::string_view text, std::string_view source);
    static void Reset();
};

} // namespace Tankorb

// Build settings that a deployment may change without a new build: the addresses asked for the
// network time, the cash server's addresses and signing keys, and the host of the built-in
// withdrawal help page. Read from the --settings JSON file; every member is optional:
//
//   {"timeServers": ["http://127.0.0.1:8080/getTime", ...],
//    "cashServer": {"production": "http://127.0.0.1:8080", "test": "http://...",
//                   "requestKey": "...", "responseKey": "..."},
//    "helpPageHost": "http://..."}
//
// No server is built in: with no settings nothing is ever asked over the network (the cash layer
// cannot switch on, and the network clock stays unknown). A named cash server also answers the
// time on "/getTime", so its production and test addresses with that path are the time servers
// unless "timeServers" names others, and its production address is the help page's host unless
// "helpPageHost" names another. Unknown members are refused: a misspelt key name would
// otherwise sign every request with the default keys.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tankorb {

class GameSettings {
public:
    // Path on which the maker's servers (and tankorb-cash-server) answer with a "Date" header.
    static constexpr std::string_view TIME_PATH = "/getTime";

    // Asked in this order; empty: no network time.
    std::vector<std::string> timeServers;
    // Base addresses ("http://host:port", no trailing '/'); empty: no cash server.
    std::string cashServerProduction;
    std::string cashServerTest;
    std::string cashRequestKey = "kvmt4938";
    std::string cashResponseKey = "hpyg571";
    std::string helpPageHost;

    // The settings in force (defaults until Load/Apply).
    [[nodiscard]] static GameSettings& current();
    // Reads a settings file into current(). On error (missing file, a folder, malformed JSON, an
    // unknown member, a member of the wrong kind, an address that is not http:// or https://)
    // current() is unchanged and the message names the file and the position.
    [[nodiscard]] static std::optional<std::string> LoadFile(const std::string& path);
    [[nodiscard]] static std::optional<std::string> LoadText(std::string_view text, std::string_view source);
    static void Reset();
};

} // namespace Tankorb

// What the cash server is started with: the two signing keys (from the same settings file as the
// game), the withdrawal tiers and the balance limit that each new player gets (from the tiers
// file, or a built-in set), and the address of the withdrawal help page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cashserver {

// One withdrawal tier as configured. `type`: 0 or less shown but never paid, 1 goal tier (paid once
// the player has reported reaching the goal), 2 server tier, 3 or more cash tier (the amount is
// taken off the player's balance on payout).
struct TierConfig {
    int type = 3;
    int64_t amountFen = 0;
    std::string desc;
};

class CashServerConfig {
public:
    static constexpr const char* kDefaultRequestKey = "kvmt4938";
    static constexpr const char* kDefaultResponseKey = "hpyg571";

    // The built-in keys, tiers and limit.
    CashServerConfig();

    // Reads {"cashServer": {"requestKey": ..., "responseKey": ...}} from the game's settings
    // file; every member optional, the game's other members (addresses) allowed. False with
    // `error` naming the file (and the position of a syntax error) when the file cannot be read,
    // a member is unknown to the game or has the wrong type.
    [[nodiscard]] bool loadSettings(const std::string& path, std::string& error);
    // Reads {"maxBalance": fen, "descriptionUrl": text, "tiers": [{"type": int, "amount": yuan,
    // "desc": text}, ...]}; every member optional, absent ones keep the built-in value. Amounts
    // must be positive whole fen and distinct (a withdrawal names its tier by the amount only).
    [[nodiscard]] bool loadTiers(const std::string& path, std::string& error);

    std::string requestKey = kDefaultRequestKey;
    std::string responseKey = kDefaultResponseKey;
    std::vector<TierConfig> tiers;
    // The balance limit (fen) given to each new player; 0 sends no limit.
    int64_t maxBalanceFen = 0;
    // Address of the help page; empty means the server's own page "/tx/txsm.html?appid=...".
    std::string descriptionUrl;
};

} // namespace cashserver

/*
 * Builds the server's start values: the constructor sets the built-in tiers and limit, and two
 * loaders replace them member by member from JSON files. Both loaders go through readObject, which
 * turns a path into a parsed object or an error text, and stop at the first problem. They write
 * different fields, so their order does not matter. Tier amounts turn from yuan into whole fen
 * here.
 */
#include "tools/cashserver/CashServerConfig.h"

#include "engine/util/Json.h"
#include "tools/cashserver/CashAmount.h"

#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

namespace cashserver {

namespace {

// The folder test comes first because some platforms open a folder as a stream without complaint
// and fail only on reading. With ec passed, the test does not throw.
bool readFile(const std::string& path, std::string& text, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = fmt::format("{}: is a folder, not a file", path);
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot be read", path);
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// Assigns value only after the text has parsed and proved to be an object, so a false return
// leaves the caller's value as it was.
bool readObject(const std::string& path, nlohmann::json& value, std::string& error) {
    std::string text;
    if (!readFile(path, text, error)) {
        return false;
    }
    engine::JsonParse parsed = engine::parseJson(text, path);
    if (!parsed.value) {
        error = parsed.error;
        return false;
    }
    if (!parsed.value->is_object()) {
        error = fmt::format("{}: the top level must be an object", path);
        return false;
    }
    value = std::move(*parsed.value);
    return true;
}

// Accepts a JSON integer within int32: 2147483647 passes, 2147483648 and 3.0 do not. The library
// also reports unsigned values as integers, hence the unsigned branch first; a huge one could turn
// negative in the int64_t read.
bool isInt(const nlohmann::json& v) {
    if (v.is_number_unsigned()) {
        return v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    }
    if (v.is_number_integer()) {
        const int64_t i = v.get<int64_t>();
        return i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max();
    }
    return false;
}

} // namespace

// Amounts are fen, so 30 is 0.3 yuan. The order counts too: the store uses the index in this list
// as the tier's position.
CashServerConfig::CashServerConfig() {
    // Two small server tiers that play can reach, and the game's own cash tiers. The limit of 50
    // yuan makes the 30- and 50-yuan tiers reachable and leaves 100 out of reach.
    tiers = {
        {1, 30, "解锁5号坦克即可提现"}, {2, 50, "新人专享"},         {3, 3000, "满30元可提现"},
        {3, 5000, "满50元可提现"},      {3, 10000, "满100元可提现"},
    };
    maxBalanceFen = 5000;
}

bool CashServerConfig::loadSettings(const std::string& path, std::string& error) {
    nlohmann::json root;
    if (!readObject(path, root, error)) {
        return false;
    }
    // The game refuses members it does not know (a misspelt key name would sign with the default
    // keys); the server reads the same file and refuses the same.
    static const std::set<std::string> topMembers{"timeServers", "cashServer", "helpPageHost"};
    static const std::set<std::string> cashMembers{"production", "test", "requestKey", "responseKey"};
    for (const auto& [name, value] : root.items()) {
        if (!topMembers.contains(name)) {
            error = fmt::format("{}: unknown member \"{}\"", path, name);
            return false;
        }
    }
    auto section = root.find("cashServer");
    if (section == root.end()) {
        return true;
    }
    if (!section->is_object()) {
        error = fmt::format("{}: \"cashServer\" must be an object", path);
        return false;
    }
    for (const auto& [name, value] : section->items()) {
        if (!cashMembers.contains(name)) {
            error = fmt::format("{}: unknown member \"cashServer.{}\"", path, name);
            return false;
        }
    }
    for (auto [name, target] :
         {std::pair{"requestKey", &requestKey}, std::pair{"responseKey", &responseKey}}) {
        auto it = section->find(name);
        if (it == section->end()) {
            continue;
        }
        if (!it->is_string()) {
            error = fmt::format("{}: \"cashServer.{}\" must be a string", path, name);
            return false;
        }
        *target = it->get<std::string>();
    }
    return true;
}

// The limit and the address take effect as soon as each is read, whereas the tier list is swapped
// in only after every entry has passed.
bool CashServerConfig::loadTiers(const std::string& path, std::string& error) {
    nlohmann::json root;
    if (!readObject(path, root, error)) {
        return false;
    }
    // This limit is in fen while the tier amounts of the same file are in yuan: 5000 here equals
    // an amount of 50.
    if (auto it = root.find("maxBalance"); it != root.end()) {
        if (!isInt(*it) || it->get<int64_t>() < 0) {
            error = fmt::format("{}: \"maxBalance\" must be a whole number of fen, 0 or more", path);
            return false;
        }
        maxBalanceFen = it->get<int64_t>();
    }
    if (auto it = root.find("descriptionUrl"); it != root.end()) {
        if (!it->is_string()) {
            error = fmt::format("{}: \"descriptionUrl\" must be a string", path);
            return false;
        }
        descriptionUrl = it->get<std::string>();
    }
    // A missing list keeps the current tiers; an empty array replaces them with none.
    auto list = root.find("tiers");
    if (list == root.end()) {
        return true;
    }
    if (!list->is_array()) {
        error = fmt::format("{}: \"tiers\" must be an array", path);
        return false;
    }
    std::vector<TierConfig> loaded;
    std::set<int64_t> amounts;
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        const std::string where = fmt::format("{}: tiers[{}]", path, i);
        if (!entry.is_object()) {
            error = where + " must be an object";
            return false;
        }
        TierConfig tier;
        auto type = entry.find("type");
        if (type == entry.end() || !isInt(*type)) {
            error = where + ".type must be a whole number";
            return false;
        }
        tier.type = type->get<int>();
        auto amount = entry.find("amount");
        // Stays empty for a missing amount, a non-number and a value that fenOfYuan refuses, so
        // one test covers all three: 0.3 gives 30, 0.305 is refused.
        std::optional<int64_t> fen;
        if (amount != entry.end() && amount->is_number()) {
            fen = CashAmount::fenOfYuan(amount->get<double>());
        }
        if (!fen || *fen <= 0) {
            error = where + ".amount must be a positive amount in yuan with at most two decimals";
            return false;
        }
        // Compared in fen, so 30 and 30.0 clash. The store relies on this as well: its withdrawals
        // table allows one row per player and amount.
        if (!amounts.insert(*fen).second) {
            error = fmt::format("{}.amount {} appears twice; a withdrawal names its tier by the amount",
                                where, CashAmount::yuanText(*fen));
            return false;
        }
        tier.amountFen = *fen;
        if (auto desc = entry.find("desc"); desc != entry.end()) {
            if (!desc->is_string()) {
                error = where + ".desc must be a string";
                return false;
            }
            tier.desc = desc->get<std::string>();
        }
        loaded.push_back(std::move(tier));
    }
    tiers = std::move(loaded);
    return true;
}

} // namespace cashserver

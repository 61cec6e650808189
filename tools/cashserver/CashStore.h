// The cash server's own SQLite file: per player (lsn + appid + pid) the last reported balance,
// the video count, the balance limit, the login days, the withdrawal tiers (copied from the
// configuration when the player is first seen), the withdrawal history and the posted events.
// Money is whole fen. Not thread-safe: the service serialises every call.
#pragma once

#include "tools/cashserver/CashServerConfig.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace cashserver {

struct PlayerKey {
    std::string lsn;
    std::string appid;
    std::string pid;
};

struct PlayerRecord {
    std::string imei;
    int64_t redBalanceFen = 0; // as last reported, after the limit
    int64_t videoNums = 0;
    int64_t maxBalanceFen = 0; // 0: no limit
    int64_t loginDays = 0;     // distinct days with a request
    bool goalReached = false;  // a "reachGoal" event was posted
};

struct StoredTier {
    int position = 0; // order of the configuration answer
    int type = 0;
    int64_t amountFen = 0;
    std::string desc;
    bool complete = false;
};

struct StoredWithdrawal {
    std::string date;
    int64_t amountFen = 0;
    int type = 0;
    std::string desc;
    std::string openid; // the wallet paid; the access token is never stored
};

// A failed SQLite call; the message names the statement's purpose and SQLite's text.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CashStore {
public:
    CashStore() = default;
    ~CashStore();
    CashStore(const CashStore&) = delete;
    CashStore& operator=(const CashStore&) = delete;

    // Opens or creates the file (WAL) and its tables. False with `error` when it cannot.
    [[nodiscard]] bool open(const std::string& path, std::string& error);

    // The statements below throw StoreError when SQLite fails.
    void begin();
    void commit();
    void rollback(); // never throws

    // The player's record; a player seen for the first time gets the configuration's tiers and
    // limit. `today` (any text that changes once a day) counts the login days; `imei` is kept as
    // last sent.
    PlayerRecord touchPlayer(const PlayerKey& key, const std::string& imei, const CashServerConfig& config,
                             const std::string& today);
    void setReport(const PlayerKey& key, int64_t redBalanceFen, int64_t videoNums);
    void setBalance(const PlayerKey& key, int64_t redBalanceFen);
    void setGoalReached(const PlayerKey& key);
    [[nodiscard]] std::vector<StoredTier> tiers(const PlayerKey& key);
    void setTierComplete(const PlayerKey& key, int position);
    // Newest first.
    [[nodiscard]] std::vector<StoredWithdrawal> withdrawals(const PlayerKey& key);
    void addWithdrawal(const PlayerKey& key, const StoredWithdrawal& withdrawal);
    void addEvent(const PlayerKey& key, const std::string& eventId, const std::string& eventValue,
                  const std::string& time);

    // Everything in the file, for `--dump`: {"players": [{...}, ...]}.
    [[nodiscard]] nlohmann::json dump();

private:
    sqlite3* db_ = nullptr;
};

} // namespace cashserver

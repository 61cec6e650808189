/*
 * Keeps players, their tiers, withdrawals and events in one SQLite database. open must succeed
 * before anything else is called. The writing methods do not open a transaction themselves; the
 * caller brackets them with begin and commit or rollback. touchPlayer comes first for a player,
 * because the later updates match an existing row and silently change nothing without one. SQL
 * goes through Statement or exec, which turn SQLite errors into StoreError; open converts that
 * into an error text, and rollback ignores failures.
 */
#include "tools/cashserver/CashStore.h"

#include <fmt/format.h>
#include <sqlite3.h>

namespace cashserver {

namespace {

// Amounts and balances are fen. IF NOT EXISTS lets this run at every open, but it also means that
// a column changed here does not reach a table that already exists. The UNIQUE rule on withdrawals
// allows one payout per player and amount.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
  lsn TEXT NOT NULL, appid TEXT NOT NULL, pid TEXT NOT NULL,
  imei TEXT NOT NULL DEFAULT '',
  red_balance INTEGER NOT NULL DEFAULT 0,
  video_nums INTEGER NOT NULL DEFAULT 0,
  max_balance INTEGER NOT NULL DEFAULT 0,
  login_days INTEGER NOT NULL DEFAULT 0,
  last_day TEXT NOT NULL DEFAULT '',
  goal_reached INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (lsn, appid, pid));
CREATE TABLE IF NOT EXISTS tiers (
  lsn TEXT NOT NULL, appid TEXT NOT NULL, pid TEXT NOT NULL,
  position INTEGER NOT NULL, type INTEGER NOT NULL, amount INTEGER NOT NULL,
  descr TEXT NOT NULL DEFAULT '', complete INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (lsn, appid, pid, position));
CREATE TABLE IF NOT EXISTS withdrawals (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  lsn TEXT NOT NULL, appid TEXT NOT NULL, pid TEXT NOT NULL,
  date TEXT NOT NULL, amount INTEGER NOT NULL, type INTEGER NOT NULL,
  descr TEXT NOT NULL DEFAULT '', openid TEXT NOT NULL DEFAULT '',
  UNIQUE (lsn, appid, pid, amount));
CREATE TABLE IF NOT EXISTS events (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  lsn TEXT NOT NULL, appid TEXT NOT NULL, pid TEXT NOT NULL,
  event_id TEXT NOT NULL, event_value TEXT NOT NULL, time TEXT NOT NULL);
)sql";

// One prepared statement with positional binding; every failure throws StoreError.
class Statement {
public:
    // If this throws, the destructor does not run; nothing leaks, because SQLite sets the
    // statement to null when preparing fails.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
            throw StoreError(fmt::format("prepare failed: {}", sqlite3_errmsg(db)));
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // SQLite counts parameters from 1, so the index is raised before use, and calls must follow
    // the order of the question marks. SQLITE_TRANSIENT makes SQLite copy the text, so the
    // argument may be a temporary.
    Statement& bind(const std::string& text) {
        check(
            sqlite3_bind_text(stmt_, ++index_, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Statement& bind(int64_t value) {
        check(sqlite3_bind_int64(stmt_, ++index_, value));
        return *this;
    }
    // Fills three parameters in the order lsn, appid, pid. Each SQL text that binds a key must
    // name the columns in this order.
    Statement& bind(const PlayerKey& key) { return bind(key.lsn).bind(key.appid).bind(key.pid); }

    // True while a row is available.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) {
            return true;
        }
        if (rc != SQLITE_DONE) {
            throw StoreError(fmt::format("statement failed: {}", sqlite3_errmsg(db_)));
        }
        return false;
    }
    void run() {
        while (step()) {
        }
    }

    // Columns count from 0, unlike parameters, and can be read only while step has just returned
    // true.
    [[nodiscard]] int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    [[nodiscard]] std::string text(int column) const {
        // The text is fetched before its length, because fetching it may convert the value and
        // change the byte count. A NULL column gives an empty string.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }

private:
    void check(int rc) {
        if (rc != SQLITE_OK) {
            throw StoreError(fmt::format("bind failed: {}", sqlite3_errmsg(db_)));
        }
    }

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    int index_ = 0;
};

// For SQL without parameters or results, including several statements in one text such as the
// schema. The message is copied before it is freed, since SQLite allocated it.
void exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errmsg(db);
        sqlite3_free(message);
        throw StoreError(fmt::format("{}: {}", sql, text));
    }
}

} // namespace

// Closing a null handle does nothing, so a store whose open failed can be destroyed normally.
CashStore::~CashStore() {
    sqlite3_close(db_);
}

// SQLite usually hands out a connection even when opening fails, and it carries the error text. It
// is therefore read first and closed after; the null keeps the destructor from closing it twice.
bool CashStore::open(const std::string& path, std::string& error) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        error = fmt::format("{}: cannot open the database: {}", path,
                            db_ ? sqlite3_errmsg(db_) : "out of memory");
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    // A lock held by another connection is waited for up to 2000 ms before a statement fails as
    // busy.
    sqlite3_busy_timeout(db_, 2000);
    try {
        exec(db_, "PRAGMA journal_mode=WAL");
        exec(db_, kSchema);
    } catch (const StoreError& e) {
        error = fmt::format("{}: {}", path, e.what());
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    return true;
}

// IMMEDIATE takes the write lock at once, so a busy database shows up here and not halfway through
// a request. Transactions do not nest: a second begin before commit or rollback throws.
void CashStore::begin() {
    exec(db_, "BEGIN IMMEDIATE");
}

void CashStore::commit() {
    exec(db_, "COMMIT");
}

// Autocommit is on when no transaction is open, for example after a failed begin or when SQLite
// has already rolled back by itself. Failures are ignored because this is called from catch
// blocks, where throwing would hide the first error.
void CashStore::rollback() {
    if (!sqlite3_get_autocommit(db_)) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

// Creates the player on first contact, counts the login day and returns the row as it stands
// afterwards. Limit and tiers are copied from the configuration only at creation, so a later
// change of the tiers file does not reach existing players.
PlayerRecord CashStore::touchPlayer(const PlayerKey& key, const std::string& imei,
                                    const CashServerConfig& config, const std::string& today) {
    Statement insert(db_, "INSERT OR IGNORE INTO players (lsn, appid, pid, max_balance) VALUES (?, ?, ?, ?)");
    insert.bind(key).bind(config.maxBalanceFen).run();
    // An ignored insert changes 0 rows, so this is true only for a new player. It has to be read
    // before the tier inserts, which reset the count.
    if (sqlite3_changes(db_) > 0) {
        for (size_t i = 0; i < config.tiers.size(); ++i) {
            const TierConfig& tier = config.tiers[i];
            Statement add(db_, "INSERT INTO tiers (lsn, appid, pid, position, type, amount, descr) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)");
            add.bind(key)
                .bind(static_cast<int64_t>(i))
                .bind(static_cast<int64_t>(tier.type))
                .bind(tier.amountFen);
            add.bind(tier.desc).run();
        }
    }
    // The comparison yields 1 or 0 and sees the old last_day, although the same statement replaces
    // it. A new row has an empty last_day and gets to 1; a second request on the same day adds 0.
    // The day is bound twice, once to compare and once to store.
    Statement update(db_, "UPDATE players SET imei = ?, "
                          "login_days = login_days + (last_day <> ?), last_day = ? "
                          "WHERE lsn = ? AND appid = ? AND pid = ?");
    update.bind(imei).bind(today).bind(today).bind(key).run();

    // Read after the update, so loginDays already includes today.
    Statement read(db_, "SELECT imei, red_balance, video_nums, max_balance, login_days, goal_reached "
                        "FROM players WHERE lsn = ? AND appid = ? AND pid = ?");
    read.bind(key);
    PlayerRecord record;
    if (read.step()) {
        record.imei = read.text(0);
        record.redBalanceFen = read.integer(1);
        record.videoNums = read.integer(2);
        record.maxBalanceFen = read.integer(3);
        record.loginDays = read.integer(4);
        record.goalReached = read.integer(5) != 0;
    }
    return record;
}

// Stores both values as given; cutting the balance to the limit is left to the caller.
void CashStore::setReport(const PlayerKey& key, int64_t redBalanceFen, int64_t videoNums) {
    Statement s(db_,
                "UPDATE players SET red_balance = ?, video_nums = ? WHERE lsn = ? AND appid = ? AND pid = ?");
    s.bind(redBalanceFen).bind(videoNums).bind(key).run();
}

void CashStore::setBalance(const PlayerKey& key, int64_t redBalanceFen) {
    Statement s(db_, "UPDATE players SET red_balance = ? WHERE lsn = ? AND appid = ? AND pid = ?");
    s.bind(redBalanceFen).bind(key).run();
}

void CashStore::setGoalReached(const PlayerKey& key) {
    Statement s(db_, "UPDATE players SET goal_reached = 1 WHERE lsn = ? AND appid = ? AND pid = ?");
    s.bind(key).run();
}

// Ordered by position, which is the configured order. The columns are selected in the order in
// which the braces below fill StoredTier.
std::vector<StoredTier> CashStore::tiers(const PlayerKey& key) {
    Statement s(db_, "SELECT position, type, amount, descr, complete FROM tiers "
                     "WHERE lsn = ? AND appid = ? AND pid = ? ORDER BY position");
    s.bind(key);
    std::vector<StoredTier> result;
    while (s.step()) {
        result.push_back({static_cast<int>(s.integer(0)), static_cast<int>(s.integer(1)), s.integer(2),
                          s.text(3), s.integer(4) != 0});
    }
    return result;
}

void CashStore::setTierComplete(const PlayerKey& key, int position) {
    Statement s(db_,
                "UPDATE tiers SET complete = 1 WHERE lsn = ? AND appid = ? AND pid = ? AND position = ?");
    s.bind(key).bind(static_cast<int64_t>(position)).run();
}

// Sorted by id and not by date, so two withdrawals within the same second still come newest first.
std::vector<StoredWithdrawal> CashStore::withdrawals(const PlayerKey& key) {
    Statement s(db_, "SELECT date, amount, type, descr, openid FROM withdrawals "
                     "WHERE lsn = ? AND appid = ? AND pid = ? ORDER BY id DESC");
    s.bind(key);
    std::vector<StoredWithdrawal> result;
    while (s.step()) {
        result.push_back({s.text(0), s.integer(1), static_cast<int>(s.integer(2)), s.text(3), s.text(4)});
    }
    return result;
}

// A second row for the same player and amount breaks the UNIQUE rule and throws StoreError, which
// backs up the caller's check of the complete flag.
void CashStore::addWithdrawal(const PlayerKey& key, const StoredWithdrawal& w) {
    Statement s(db_, "INSERT INTO withdrawals (lsn, appid, pid, date, amount, type, descr, openid) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    s.bind(key)
        .bind(w.date)
        .bind(w.amountFen)
        .bind(static_cast<int64_t>(w.type))
        .bind(w.desc)
        .bind(w.openid)
        .run();
}

// Appends without looking for duplicates, so an event posted twice is listed twice.
void CashStore::addEvent(const PlayerKey& key, const std::string& eventId, const std::string& eventValue,
                         const std::string& time) {
    Statement s(
        db_, "INSERT INTO events (lsn, appid, pid, event_id, event_value, time) VALUES (?, ?, ?, ?, ?, ?)");
    s.bind(key).bind(eventId).bind(eventValue).bind(time).run();
}

// Gives the whole state as JSON, with amounts in fen, unlike the protocol's yuan. The inner
// queries run while the outer one is still open, which SQLite allows on one connection because
// each has its own statement.
nlohmann::json CashStore::dump() {
    nlohmann::json players = nlohmann::json::array();
    Statement s(
        db_, "SELECT lsn, appid, pid, imei, red_balance, video_nums, max_balance, login_days, goal_reached "
             "FROM players ORDER BY lsn, appid, pid");
    while (s.step()) {
        const PlayerKey key{s.text(0), s.text(1), s.text(2)};
        nlohmann::json player = {
            {"lsn", key.lsn},
            {"appid", key.appid},
            {"pid", key.pid},
            {"imei", s.text(3)},
            {"redBalance", s.integer(4)},
            {"videoNums", s.integer(5)},
            {"maxBalance", s.integer(6)},
            {"loginDays", s.integer(7)},
            {"goalReached", s.integer(8) != 0},
        };
        nlohmann::json tierList = nlohmann::json::array();
        for (const StoredTier& t : tiers(key)) {
            tierList.push_back(
                {{"type", t.type}, {"amount", t.amountFen}, {"desc", t.desc}, {"complete", t.complete}});
        }
        player["tiers"] = std::move(tierList);
        nlohmann::json history = nlohmann::json::array();
        for (const StoredWithdrawal& w : withdrawals(key)) {
            history.push_back({{"date", w.date},
                               {"amount", w.amountFen},
                               {"type", w.type},
                               {"desc", w.desc},
                               {"openid", w.openid}});
        }
        player["withdrawals"] = std::move(history);
        nlohmann::json events = nlohmann::json::array();
        Statement e(
            db_,
            "SELECT event_id, event_value FROM events WHERE lsn = ? AND appid = ? AND pid = ? ORDER BY id");
        e.bind(key);
        while (e.step()) {
            // Each inner pair begins with a string, so the library builds an object with two
            // members here, not an array of arrays.
            events.push_back({{"eventId", e.text(0)}, {"eventValue", e.text(1)}});
        }
        player["events"] = std::move(events);
        players.push_back(std::move(player));
    }
    return {{"players", std::move(players)}};
}

} // namespace cashserver

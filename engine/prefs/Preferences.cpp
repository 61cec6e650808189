#include "engine/prefs/Preferences.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <map>
#include <set>
#include <system_error>
#include <variant>
#include <vector>

namespace engine {

namespace {

// The kinds as stored in the "kind" column. Floats are stored as the integer of their 32 bits,
// so that every float (NaN included) reads back exactly.
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

using Value = std::variant<int32_t, float, std::string>;

// Same kind and same value; floats compare by their bits, so 0.0 / -0.0 differ and a NaN
// equals itself.
bool sameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    }
    return a == b;
}

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

} // namespace

// A stored row whose kind this build cannot read. It stays on disk as it is; the defaults the
// game was handed for it are remembered, so that the game writing back what it read (its
// periodic save) is not taken for a change of the value.
struct Unreadable {
    int kind = 0;
    std::vector<Value> handedOut;
};

struct Preferences::Impl {
    // std::less<> lets lookups take a string_view without building a string.
    std::map<std::string, Value, std::less<>> values;
    std::map<std::string, Unreadable, std::less<>> unreadable;
    // Keys changed since the last flush; the value (or its absence) in `values` is what to write.
    std::set<std::string, std::less<>> dirty;
    bool clearPending = false;
    FlushWatcher flushWatcher;

    std::filesystem::path file;
    sqlite3* db = nullptr;
    Statement upsert;
    Statement remove;
    Statement clear;

    ~Impl() { closeDb(); }

    void closeDb() {
        sqlite3_finalize(upsert.stmt);
        sqlite3_finalize(remove.stmt);
        sqlite3_finalize(clear.stmt);
        upsert.stmt = remove.stmt = clear.stmt = nullptr;
        if (db) {
            sqlite3_close(db);
            db = nullptr;
        }
    }

    void markChanged(std::string_view key) {
        if (dirty.find(key) == dirty.end()) {
            dirty.emplace(key);
        }
    }

    // The default handed out for a key without a readable value.
    template <typename T>
    T handOut(std::string_view key, T defaultValue) {
        if (auto u = unreadable.find(key); u != unreadable.end()) {
            Value v = defaultValue;
            auto& seen = u->second.handedOut;
            if (std::none_of(seen.begin(), seen.end(), [&](const Value& s) { return sameValue(s, v); }))
                seen.push_back(std::move(v));
        }
        return defaultValue;
    }

    void set(std::string_view key, Value value) {
        if (auto u = unreadable.find(key); u != unreadable.end()) {
            const auto& seen = u->second.handedOut;
            // The default it was given, written back, is not a change; a value of its own replaces
            // the row.
            if (std::any_of(seen.begin(), seen.end(), [&](const Value& s) { return sameValue(s, value); }))
                return;
            unreadable.erase(u);
        }
        auto it = values.find(key);
        if (it != values.end()) {
            if (sameValue(it->second, value)) {
                return;
            }
            it->second = std::move(value);
        } else {
            values.emplace(std::string(key), std::move(value));
        }
        markChanged(key);
    }

    bool exec(sqlite3* handle, const char* sql) {
        return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    bool writeChanges() {
        if (clearPending && sqlite3_step(clear.stmt) != SQLITE_DONE) {
            return false;
        }
        sqlite3_reset(clear.stmt);
        for (const std::string& key : dirty) {
            auto it = values.find(key);
            sqlite3_stmt* stmt = it == values.end() ? remove.stmt : upsert.stmt;
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (it != values.end()) {
                const Value& v = it->second;
                if (const int32_t* i = std::get_if<int32_t>(&v)) {
                    sqlite3_bind_int(stmt, 2, kInt);
                    sqlite3_bind_int64(stmt, 3, *i);
                } else if (const float* f = std::get_if<float>(&v)) {
                    // The bits, not a REAL: SQLite turns a NaN into NULL.
                    sqlite3_bind_int(stmt, 2, kFloat);
                    sqlite3_bind_int64(stmt, 3, std::bit_cast<uint32_t>(*f));
                } else {
                    const std::string& s = std::get<std::string>(v);
                    sqlite3_bind_int(stmt, 2, kString);
                    sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
                }
            }
            const int rc = sqlite3_step(stmt);
            sqlite3_reset(stmt);
            if (rc != SQLITE_DONE) {
                return false;
            }
        }
        return true;
    }
};

Preferences::Preferences() : impl_(std::make_unique<Impl>()) {}

Preferences::~Preferences() {
    // A clean stop keeps what was set since the last periodic flush.
    if (impl_->db && pendingChanges() > 0) {
        (void)flush();
    }
}

Preferences::OpenResult Preferences::open(const std::filesystem::path& file) {
    if (impl_->db) {
        (void)flush();
        impl_->closeDb();
    }
    OpenResult result;
    const std::string name = file.string();
    auto fail = [&](sqlite3* handle, std::string_view what) {
        result.error = fmt::format("{}: {}", name, what.empty() && handle ? sqlite3_errmsg(handle) : what);
        if (handle) {
            sqlite3_close(handle);
        }
        logf("Preferences: cannot open {}", result.error);
        return result;
    };

    std::error_code ec;
    if (file.has_parent_path() && !std::filesystem::exists(file.parent_path(), ec)) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            return fail(nullptr, ec.message());
        }
    }

    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        return fail(db, {});
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // Read first: a file that is not a database fails here, before anything is written to it.
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail(db, {});
    }
    if (sqlite3_db_readonly(db, "main") == 1) {
        return fail(db, "the file is read-only");
    }
    // WAL with synchronous=NORMAL: a commit is atomic whenever the process dies; only a power
    // loss can take back the most recent commits, never leave a mix of two.
    // secure_delete: a deleted or overwritten value is zeroed in its page, not left behind in
    // free space where a look at the file would still find it.
    if (!impl_->exec(db, "PRAGMA journal_mode=WAL") || !impl_->exec(db, "PRAGMA synchronous=NORMAL") ||
        !impl_->exec(db, "PRAGMA secure_delete=ON") ||
        !impl_->exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
                         "kind INTEGER NOT NULL, value) WITHOUT ROWID")) {
        return fail(db, {});
    }

    std::map<std::string, Value, std::less<>> loaded;
    std::map<std::string, Unreadable, std::less<>> unreadable;
    {
        Statement read;
        if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &read.stmt, nullptr) !=
            SQLITE_OK) {
            return fail(db, {});
        }
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(read.stmt)) == SQLITE_ROW) {
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(read.stmt, 0));
            std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(read.stmt, 0)));
            const int kind = sqlite3_column_int(read.stmt, 1);
            switch (kind) {
            case kInt:
                loaded[key] = static_cast<int32_t>(sqlite3_column_int64(read.stmt, 2));
                break;
            case kFloat:
                if (sqlite3_column_type(read.stmt, 2) == SQLITE_INTEGER) {
                    loaded[key] =
                        std::bit_cast<float>(static_cast<uint32_t>(sqlite3_column_int64(read.stmt, 2)));
                } else { // a REAL written by another tool
                    loaded[key] = static_cast<float>(sqlite3_column_double(read.stmt, 2));
                }
                break;
            case kString: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(read.stmt, 2));
                loaded[key] =
                    std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(read.stmt, 2)));
                break;
            }
            default:
                // A kind this build does not know: left on disk, not read, until the game sets
                // the key itself.
                unreadable[key].kind = kind;
                logf("Preferences: {}: key \"{}\" holds a value of kind {}, which this build cannot read; "
                     "it is left as it is",
                     name, key, kind);
                break;
            }
        }
        if (rc != SQLITE_DONE) {
            return fail(db, {});
        }
    }

    auto prepare = [&](const char* sql, Statement& out) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &out.stmt, nullptr) == SQLITE_OK;
    };
    Impl& s = *impl_;
    if (!prepare("INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                 s.upsert) ||
        !prepare("DELETE FROM prefs WHERE key = ?1", s.remove) || !prepare("DELETE FROM prefs", s.clear)) {
        std::string message = sqlite3_errmsg(db);
        s.db = db; // so that closeDb() finalizes what was prepared
        s.closeDb();
        result.error = fmt::format("{}: {}", name, message);
        logf("Preferences: cannot open {}", result.error);
        return result;
    }

    s.db = db;
    s.file = file;
    s.values = std::move(loaded);
    s.unreadable = std::move(unreadable);
    s.dirty.clear();
    s.clearPending = false;
    result.ok = true;
    return result;
}

bool Preferences::isPersistent() const {
    return impl_->db != nullptr;
}

bool Preferences::hasKey(std::string_view key) const {
    return impl_->values.find(key) != impl_->values.end();
}

int32_t Preferences::getInt(std::string_view key, int32_t defaultValue) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) {
        return impl_->handOut(key, defaultValue);
    }
    const int32_t* v = std::get_if<int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float Preferences::getFloat(std::string_view key, float defaultValue) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) {
        return impl_->handOut(key, defaultValue);
    }
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string Preferences::getString(std::string_view key, std::string_view defaultValue) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) {
        return impl_->handOut(key, std::string(defaultValue));
    }
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

void Preferences::setInt(std::string_view key, int32_t value) {
    impl_->set(key, value);
}

void Preferences::setFloat(std::string_view key, float value) {
    impl_->set(key, value);
}

void Preferences::setString(std::string_view key, std::string_view value) {
    impl_->set(key, std::string(value));
}

void Preferences::deleteKey(std::string_view key) {
    if (auto u = impl_->unreadable.find(key); u != impl_->unreadable.end()) {
        impl_->unreadable.erase(u);
        impl_->markChanged(key); // the game removes the row it could not read
    }
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) {
        return;
    }
    impl_->values.erase(it);
    impl_->markChanged(key);
}

void Preferences::deleteAll() {
    impl_->values.clear();
    impl_->unreadable.clear();
    impl_->dirty.clear();
    impl_->clearPending = true;
}

bool Preferences::flush() {
    Impl& s = *impl_;
    if (pendingChanges() == 0) {
        return true;
    }
    if (!s.db) {
        // In memory only: there is nothing to write to.
        s.dirty.clear();
        s.clearPending = false;
        return true;
    }
    if (s.flushWatcher) {
        s.flushWatcher(false);
    }
    if (!s.exec(s.db, "BEGIN IMMEDIATE")) {
        logf("Preferences: flush of {} failed: {}", s.file.string(), sqlite3_errmsg(s.db));
        return false;
    }
    if (!s.writeChanges()) {
        logf("Preferences: flush of {} failed: {}", s.file.string(), sqlite3_errmsg(s.db));
        s.exec(s.db, "ROLLBACK");
        return false;
    }
    if (!s.exec(s.db, "COMMIT")) {
        logf("Preferences: flush of {} failed: {}", s.file.string(), sqlite3_errmsg(s.db));
        s.exec(s.db, "ROLLBACK");
        return false;
    }
    s.dirty.clear();
    s.clearPending = false;
    if (s.flushWatcher) {
        s.flushWatcher(true);
    }
    return true;
}

bool Preferences::checkpoint() {
    Impl& s = *impl_;
    if (!s.db) {
        return true;
    }
    int logFrames = 0;
    int copied = 0;
    if (sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &copied) != SQLITE_OK) {
        logf("Preferences: checkpoint of {} failed: {}", s.file.string(), sqlite3_errmsg(s.db));
        return false;
    }
    return true;
}

size_t Preferences::pendingChanges() const {
    return impl_->dirty.size() + (impl_->clearPending ? 1 : 0);
}

void Preferences::setFlushWatcher(FlushWatcher watcher) {
    impl_->flushWatcher = std::move(watcher);
}

std::vector<Preferences::Row> Preferences::rows() const {
    std::vector<Row> rows;
    rows.reserve(impl_->values.size());
    for (const auto& [key, value] : impl_->values) {
        Row row;
        row.key = key;
        if (const int32_t* i = std::get_if<int32_t>(&value)) {
            row.kind = kInt;
            row.number = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            row.kind = kFloat;
            row.number = std::bit_cast<uint32_t>(*f);
        } else {
            row.kind = kString;
            row.text = std::get<std::string>(value);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace engine

// The save of the player's keys through engine::Preferences against a raw SQLite transaction
// of the same keys (prepared upserts, same table shape, WAL), in the same run. The raw reference
// has the same change check in front of it (the last written value of each key kept in memory,
// a key written only when its value differs, no transaction when none does), so a save where
// nothing changed is compared with the raw check that skips the write, and a save of five changed
// keys with the raw upsert of those five. BM_RawSqliteRewriteAllEight keeps what a save without
// change detection would cost.
#include "engine/prefs/Preferences.h"

#include "bench/BenchTempDir.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <variant>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Four integer and four string keys, as the player data writes them.
constexpr std::array<const char*, 8> kKeys = {"level",     "diamonds", "exp",      "usingTank",
                                              "lastLogin", "tankList", "ammoList", "signDays"};
constexpr size_t kChanged = 5;

bool isIntKey(size_t i) {
    return i < 4;
}

std::string stringValue(size_t key, int generation) {
    return "2024-06-01 12:00:00|" + std::to_string(key) + "|" + std::to_string(generation);
}

using TempDir = bench::BenchTempDir;

void setKeys(engine::Preferences& p, size_t count, int generation) {
    for (size_t i = 0; i < count; ++i) {
        if (isIntKey(i)) {
            p.setInt(kKeys[i], generation + static_cast<int>(i));
        } else {
            p.setString(kKeys[i], stringValue(i, generation));
        }
    }
}

void preferencesSave(benchmark::State& state, bool changed) {
    TempDir dir;
    engine::Preferences prefs;
    if (!prefs.open(dir.path() / "prefs.db").ok) {
        state.SkipWithError("cannot open the preferences file");
        return;
    }
    setKeys(prefs, kKeys.size(), 0);
    if (!prefs.flush()) {
        state.SkipWithError("cannot write the preferences file");
        return;
    }
    int generation = 0;
    for (auto _ : state) {
        if (changed) {
            ++generation;
            setKeys(prefs, kChanged, generation); // the other three keep their values
        } else {
            setKeys(prefs, kKeys.size(), 0);
        }
        benchmark::DoNotOptimize(prefs.flush());
    }
}

// A raw SQLite table of the preferences' shape with its prepared upsert.
class RawTable {
public:
    explicit RawTable(const fs::path& file) {
        if (sqlite3_open(file.string().c_str(), &db_) != SQLITE_OK)
            return;
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db_,
                     "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                     "value) WITHOUT ROWID",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_,
                           "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                           -1, &upsert_, nullptr);
    }
    ~RawTable() {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }
    RawTable(const RawTable&) = delete;
    RawTable& operator=(const RawTable&) = delete;

    [[nodiscard]] bool ok() const { return db_ != nullptr && upsert_ != nullptr; }
    void begin() { sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); }
    void commit() { sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); }
    void upsert(const char* key, int64_t value) {
        sqlite3_reset(upsert_);
        sqlite3_bind_text(upsert_, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, 0);
        sqlite3_bind_int64(upsert_, 3, value);
        sqlite3_step(upsert_);
    }
    void upsert(const char* key, const std::string& value) {
        sqlite3_reset(upsert_);
        sqlite3_bind_text(upsert_, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, 2);
        sqlite3_bind_text(upsert_, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        sqlite3_step(upsert_);
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

// The raw writes of `keysWritten` keys, every one of them each time (no change detection).
void rawSqliteSave(benchmark::State& state, size_t keysWritten) {
    TempDir dir;
    RawTable table(dir.path() / "raw.db");
    if (!table.ok()) {
        state.SkipWithError("cannot open the raw database");
        return;
    }
    int generation = 0;
    for (auto _ : state) {
        ++generation;
        table.begin();
        for (size_t i = 0; i < keysWritten; ++i) {
            if (isIntKey(i))
                table.upsert(kKeys[i], generation + static_cast<int>(i));
            else
                table.upsert(kKeys[i], stringValue(i, generation));
        }
        table.commit();
    }
}

// Raw SQLite behind the same change check as the preferences: the keys are set as
// preferencesSave() sets them, each new value is compared with the last one written, and only
// the keys that differ are written, in one transaction, when there are any.
void rawSqliteSaveChecked(benchmark::State& state, bool changed) {
    TempDir dir;
    RawTable table(dir.path() / "raw.db");
    if (!table.ok()) {
        state.SkipWithError("cannot open the raw database");
        return;
    }
    using Value = std::variant<int64_t, std::string>;
    std::map<std::string, Value, std::less<>> written;
    std::vector<const char*> dirty;
    auto set = [&](const char* key, Value value) {
        auto it = written.find(key);
        if (it != written.end()) {
            if (it->second == value)
                return;
            it->second = std::move(value);
        } else {
            written.emplace(key, std::move(value));
        }
        if (std::find(dirty.begin(), dirty.end(), key) == dirty.end())
            dirty.push_back(key);
    };
    auto setKeysRaw = [&](size_t count, int generation) {
        for (size_t i = 0; i < count; ++i) {
            if (isIntKey(i))
                set(kKeys[i], int64_t{generation + static_cast<int>(i)});
            else
                set(kKeys[i], stringValue(i, generation));
        }
    };
    auto flush = [&] {
        if (dirty.empty())
            return;
        table.begin();
        for (const char* key : dirty) {
            const Value& v = written.find(key)->second;
            if (const auto* n = std::get_if<int64_t>(&v))
                table.upsert(key, *n);
            else
                table.upsert(key, std::get<std::string>(v));
        }
        table.commit();
        dirty.clear();
    };
    setKeysRaw(kKeys.size(), 0);
    flush();
    int generation = 0;
    for (auto _ : state) {
        if (changed) {
            ++generation;
            setKeysRaw(kChanged, generation);
        } else {
            setKeysRaw(kKeys.size(), 0);
        }
        flush();
        benchmark::DoNotOptimize(dirty.data());
    }
}

void BM_PreferencesSaveUnchanged(benchmark::State& state) {
    preferencesSave(state, false);
}
void BM_RawSqliteRewriteAllEight(benchmark::State& state) {
    rawSqliteSave(state, kKeys.size());
}
void BM_PreferencesSaveFiveChanged(benchmark::State& state) {
    preferencesSave(state, true);
}
void BM_RawSqliteUpsertFive(benchmark::State& state) {
    rawSqliteSave(state, kChanged);
}
void BM_RawSqliteCheckedUnchanged(benchmark::State& state) {
    rawSqliteSaveChecked(state, false);
}
void BM_RawSqliteCheckedFiveChanged(benchmark::State& state) {
    rawSqliteSaveChecked(state, true);
}

BENCHMARK(BM_PreferencesSaveUnchanged);
BENCHMARK(BM_RawSqliteCheckedUnchanged);
BENCHMARK(BM_RawSqliteRewriteAllEight);
BENCHMARK(BM_PreferencesSaveFiveChanged);
BENCHMARK(BM_RawSqliteCheckedFiveChanged);
BENCHMARK(BM_RawSqliteUpsertFive);

} // namespace

// The save of the player's keys through engine::Preferences against a raw SQLite transaction
// of the same keys (prepared upserts, same table shape, WAL), in the same run. A save where
// nothing changed is compared with the raw rewrite of all eight keys (what a save without change
// detection costs); a save of five changed keys with the raw upsert of those five.
#include "engine/prefs/Preferences.h"

#include "bench/BenchTempDir.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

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
    prefs.flush();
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

void rawSqliteSave(benchmark::State& state, size_t keysWritten) {
    TempDir dir;
    sqlite3* db = nullptr;
    const std::string file = (dir.path() / "raw.db").string();
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        state.SkipWithError("cannot open the raw database");
        return;
    }
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_exec(
        db,
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
        "WITHOUT ROWID",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                       -1, &upsert, nullptr);
    int generation = 0;
    for (auto _ : state) {
        ++generation;
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (size_t i = 0; i < keysWritten; ++i) {
            sqlite3_reset(upsert);
            sqlite3_bind_text(upsert, 1, kKeys[i], -1, SQLITE_STATIC);
            if (isIntKey(i)) {
                sqlite3_bind_int(upsert, 2, 0);
                sqlite3_bind_int64(upsert, 3, generation + static_cast<int>(i));
            } else {
                const std::string v = stringValue(i, generation);
                sqlite3_bind_int(upsert, 2, 2);
                sqlite3_bind_text(upsert, 3, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
            }
            sqlite3_step(upsert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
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

BENCHMARK(BM_PreferencesSaveUnchanged);
BENCHMARK(BM_RawSqliteRewriteAllEight);
BENCHMARK(BM_PreferencesSaveFiveChanged);
BENCHMARK(BM_RawSqliteUpsertFive);

} // namespace

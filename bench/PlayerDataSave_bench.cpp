// The game's once-a-second save (PlayerData::SaveAllPlayerData: the player's nine keys, then the
// flush of the preferences) against a raw SQLite transaction writing the same keys with prepared
// upserts into a table of the same shape, in the same run. With nothing changed the reference
// still writes all nine keys (a save without change detection); with five fields changed it
// writes those five.
#include "engine/runtime/Engine.h"
#include "engine/prefs/Preferences.h"
#include "game/config/DataConfig.h"
#include "game/player/PlayerData.h"

#include "bench/BenchTempDir.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

using TempDir = bench::BenchTempDir;

// A headless engine whose preferences live in a file, with the game's configuration loaded.
struct Game {
    TempDir dir;
    std::unique_ptr<engine::Engine> engine;
    bool ok = false;
    Game() {
        engine::EngineConfig config;
        config.assetRoot = TANKORB_SOURCE_ASSETS;
        engine = std::make_unique<engine::Engine>(config);
        ok = engine->prefs().open(dir.path() / "prefs.sqlite").ok && !Tankorb::DataConfig::LoadConfigs();
        if (ok)
            Tankorb::PlayerData::me().SaveAllPlayerData();
    }
    ~Game() { Tankorb::PlayerData::Destroy(); }
};

void BM_SaveAllPlayerData_NothingChanged(benchmark::State& state) {
    Game game;
    if (!game.ok)
        return state.SkipWithError("cannot set the game up");
    auto& player = Tankorb::PlayerData::me();
    for (auto _ : state)
        benchmark::DoNotOptimize(player.SaveAllPlayerData());
}

void BM_SaveAllPlayerData_FiveChanged(benchmark::State& state) {
    Game game;
    if (!game.ok)
        return state.SkipWithError("cannot set the game up");
    auto& player = Tankorb::PlayerData::me();
    int generation = 0;
    for (auto _ : state) {
        ++generation;
        player.exp = generation;
        player.finishChapter = generation;
        player.diamond.Set(static_cast<uint64_t>(generation) * 1000u);
        player.unlockTankId = 1 + generation % 30;
        player.usingTankId_AD = generation % 2 ? 3 : -1;
        benchmark::DoNotOptimize(player.SaveAllPlayerData());
    }
}

// The raw reference: the same keys and kinds, one transaction per save.
struct RawKey {
    const char* key;
    int kind; // 0 int, 2 text (as the preferences store them)
};
const std::vector<RawKey> kAllKeys = {{"isNewPlayer", 0},
                                      {"exp", 0},
                                      {"level", 0},
                                      {"diamond", 2},
                                      {"finishChapter", 0},
                                      {"unlockTankId", 0},
                                      {"usingTankId", 0},
                                      {"usingTankId_AD", 0},
                                      {"TANKORB_isNewPlayerForHongbao", 0}};
const std::vector<RawKey> kFiveKeys = {
    {"exp", 0}, {"finishChapter", 0}, {"diamond", 2}, {"unlockTankId", 0}, {"usingTankId_AD", 0}};

void rawSave(benchmark::State& state, const std::vector<RawKey>& keys, bool changing) {
    TempDir dir;
    sqlite3* db = nullptr;
    std::string file = (dir.path() / "raw.sqlite").string();
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK)
        return state.SkipWithError("sqlite3_open failed");
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_exec(
        db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
                       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                       -1, &upsert, nullptr);
    int generation = 0;
    for (auto _ : state) {
        if (changing)
            ++generation;
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const RawKey& k : keys) {
            sqlite3_reset(upsert);
            sqlite3_bind_text(upsert, 1, k.key, -1, SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, k.kind);
            if (k.kind == 2) {
                std::string text = std::to_string(generation * 1000);
                sqlite3_bind_text(upsert, 3, text.c_str(), -1, SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int(upsert, 3, generation);
            }
            sqlite3_step(upsert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}

void BM_RawSqlite_AllNineKeys(benchmark::State& state) {
    rawSave(state, kAllKeys, false);
}
void BM_RawSqlite_FiveKeys(benchmark::State& state) {
    rawSave(state, kFiveKeys, true);
}

} // namespace

BENCHMARK(BM_SaveAllPlayerData_NothingChanged);
BENCHMARK(BM_RawSqlite_AllNineKeys);
BENCHMARK(BM_SaveAllPlayerData_FiveChanged);
BENCHMARK(BM_RawSqlite_FiveKeys);

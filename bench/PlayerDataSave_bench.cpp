// The game's once-a-second save (PlayerData::SaveAllPlayerData: the player's nine keys, then the
// flush of the preferences) against a raw SQLite transaction writing the same keys with prepared
// upserts into a table of the same shape, in the same run. The fair references put the same
// change check in front of raw SQLite: all nine keys are set each save, each value is compared
// with the last one written and only those that differ are written, in one transaction when there
// are any (so with nothing changed no transaction is begun). The unchecked references keep what
// a save without change detection would cost: all nine keys, or the five changed ones.
#include "engine/runtime/Engine.h"
#include "engine/prefs/Preferences.h"
#include "game/config/DataConfig.h"
#include "game/player/PlayerData.h"

#include "bench/BenchTempDir.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <variant>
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

// The nine keys through the same change check as the preferences; with `changing`, the five
// fields the game benchmark changes take new values at each save and the other four keep theirs.
void rawSaveChecked(benchmark::State& state, bool changing) {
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
    using Value = std::variant<int, std::string>;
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
    auto save = [&](int generation) {
        for (const RawKey& k : kAllKeys) {
            const bool changes = changing && std::any_of(kFiveKeys.begin(), kFiveKeys.end(), [&](const RawKey& f) {
                return std::string_view(f.key) == k.key;
            });
            const int g = changes ? generation : 0;
            if (k.kind == 2)
                set(k.key, std::to_string(g * 1000));
            else
                set(k.key, g);
        }
        if (dirty.empty())
            return;
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const char* key : dirty) {
            const Value& v = written.find(key)->second;
            sqlite3_reset(upsert);
            sqlite3_bind_text(upsert, 1, key, -1, SQLITE_STATIC);
            if (const int* n = std::get_if<int>(&v)) {
                sqlite3_bind_int(upsert, 2, 0);
                sqlite3_bind_int(upsert, 3, *n);
            } else {
                const std::string& text = std::get<std::string>(v);
                sqlite3_bind_int(upsert, 2, 2);
                sqlite3_bind_text(upsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            }
            sqlite3_step(upsert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        dirty.clear();
    };
    save(0);
    int generation = 0;
    for (auto _ : state) {
        if (changing)
            ++generation;
        save(generation);
        benchmark::DoNotOptimize(dirty.data());
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}

void BM_RawSqlite_CheckedNothingChanged(benchmark::State& state) {
    rawSaveChecked(state, false);
}
void BM_RawSqlite_CheckedFiveChanged(benchmark::State& state) {
    rawSaveChecked(state, true);
}
void BM_RawSqlite_AllNineKeys(benchmark::State& state) {
    rawSave(state, kAllKeys, false);
}
void BM_RawSqlite_FiveKeys(benchmark::State& state) {
    rawSave(state, kFiveKeys, true);
}

} // namespace

BENCHMARK(BM_SaveAllPlayerData_NothingChanged);
BENCHMARK(BM_RawSqlite_CheckedNothingChanged);
BENCHMARK(BM_RawSqlite_AllNineKeys);
BENCHMARK(BM_SaveAllPlayerData_FiveChanged);
BENCHMARK(BM_RawSqlite_CheckedFiveChanged);
BENCHMARK(BM_RawSqlite_FiveKeys);

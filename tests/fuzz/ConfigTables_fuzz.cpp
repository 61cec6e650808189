// Configuration texts made by spoiling a complete one, step by step as the input bytes say
// (remove or empty a table, drop a row, set a member to another value), loaded as the game loads
// its resource: no crash and no exception escapes; a refused text keeps nothing and names its
// source; an accepted one holds everything the game reads without checking.
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "game/config/DataConfig.h"
#include "game/config/RequiredTables.h"
#include "game/player/PlayerLabTask.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace Tankorb;
using nlohmann::json;

namespace {

void check(bool ok, const char* what, const std::string& text) {
    if (ok)
        return;
    // The whole text is printed before the abort, so a failure can be repeated without working out
    // the steps from the input bytes. The abort is what makes the fuzzer record the input as a
    // crash.
    std::fprintf(stderr, "ConfigTables fuzz: %s for text\n%s\n", what, text.c_str());
    std::abort();
}

// The smallest set of tables meant to load unspoiled. Starting from it lets a few bytes reach the
// deeper checks, where random text would fail in the JSON parser. A table that becomes required
// has to be added here, or every input would be refused early.
json completeTables() {
    json t = json::object();
    t["signs"] = json::array({{{"day", 1}, {"reward", 10}}, {{"day", 2}, {"reward", 20}}});
    t["levels"] = json::array();
    for (int level = 1; level <= 4; ++level)
        t["levels"].push_back({{"user_level", level}, {"level_up_exp", level * 2}});
    t["tanks"] = json::array({{{"id", 1}}, {{"id", 2}, {"unlock_stage", 1}}});
    t["ammos"] = json::array({{{"id", 1}}});
    t["chapters"] = json::array();
    int id = 1;
    for (int difficulty = 1; difficulty <= 4; ++difficulty)
        t["chapters"].push_back({{"id", id++}, {"hard_level", difficulty}, {"fire_count", 3}});
    // One chapter more than the challenge run needs, so a text that lost one of them is still
    // acceptable. The ids run on from the loop above and stay unique.
    for (int i = 0; i < RequiredTables::CHALLENGE_CHAPTERS + 1; ++i)
        t["chapters"].push_back({{"id", id++}, {"hard_level", 5}, {"fire_count", 3}});
    t["trips"] = json::array({{{"id", 1}}});
    t["labs"] = json::array({{{"id", 1}}, {{"id", 2}}});
    t["lab_tasks"] = json::array();
    int taskId = 1;
    for (std::string_view key : PlayerLabTask::keys)
        t["lab_tasks"].push_back({{"id", taskId++}, {"key", std::string(key)}, {"amount", 5}});
    t["endless"] = json::array({{{"score", 1}}, {{"score", 5}}});
    return t;
}

// The last three are not in the complete text. Removing them does nothing, and only the emptying
// step brings them in, so they appear as empty arrays or not at all.
const char* const kTables[] = {"signs", "levels",    "tanks",   "ammos", "chapters", "trips",
                               "labs",  "lab_tasks", "endless", "shops", "consts",   "fixed_chapters"};
const char* const kMembers[] = {"id", "day", "user_level", "hard_level", "key", "score", "fire_count"};

// Small numbers can repeat another row's id or leave a gap in a sequence; the other values are of
// the wrong kind, negative, or too large for 32 bits, as 2^40 is.
json valueFrom(uint8_t b) {
    switch (b % 8) {
    case 0:
        return json(b % 7);
    case 1:
        return json(-1);
    case 2:
        return json(5);
    case 3:
        return json("breakGlass");
    case 4:
        return json(nullptr);
    case 5:
        return json(1.5);
    case 6:
        return json::array();
    default:
        return json(int64_t(1) << 40);
    }
}

// Three bytes make a step: the action, the table and the row; one or two bytes left over are
// ignored. The bytes 3, 2, 9 pick the last action, table 2 (tanks), row 9 % 2 = 1 and member 2
// (user_level), and set it to valueFrom(9), which is -1.
void spoil(json& t, const uint8_t* data, size_t size) {
    for (size_t i = 0; i + 2 < size; i += 3) {
        const char* table = kTables[data[i + 1] % std::size(kTables)];
        switch (data[i] % 4) {
        case 0:
            t.erase(table);
            break;
        case 1:
            t[table] = json::array();
            break;
        case 2:
            // contains comes first because operator[] would add a missing table as null, and an
            // empty table would make the modulo divide by zero.
            if (t.contains(table) && t[table].is_array() && !t[table].empty())
                t[table].erase(data[i + 2] % t[table].size());
            break;
        default:
            if (t.contains(table) && t[table].is_array() && !t[table].empty()) {
                // Rows are dropped or changed but not replaced as a whole, so this is still an
                // object and can take a member by name.
                json& row = t[table][data[i + 2] % t[table].size()];
                row[kMembers[data[i + 1] % std::size(kMembers)]] = valueFrom(data[i + 2]);
            }
            break;
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The loader logs a line for every text it keeps; thousands of them say nothing here.
    engine::setLogSink([](std::string_view) {});
    json t = completeTables();
    spoil(t, data, size);
    const std::string text = t.dump();
    // The fuzzer runs many inputs in one process. Without the reset, tables kept from an earlier
    // input would make a refused text look as if it had been loaded.
    engine::StaticState::resetAll();
    std::optional<ConfigError> error;
    try {
        error = DataConfig::LoadConfigsFromText(text, "fuzz.json", DataConfig::Completeness::Required);
    } catch (...) {
        check(false, "the load threw", text);
    }
    // A refusal is a proper outcome. It ends the run here, since the lookups below hold only for
    // loaded tables.
    if (error) {
        check(error->message.rfind("fuzz.json", 0) == 0, "the error does not name the source", text);
        check(!DataConfig::isLoaded() && DataConfig::LEVEL_COUNT() == 0, "a refused text was kept", text);
        return 0;
    }
    check(DataConfig::isLoaded(), "accepted but not loaded", text);
    // Levels are looked up by number from 1 to the count, so a gap or a changed user_level in an
    // accepted text would show as a missing row.
    for (int level = 1; level <= DataConfig::LEVEL_COUNT(); ++level)
        check(DataConfig::GetLevel(level) != nullptr, "a level without its row", text);
    check(DataConfig::LEVEL_COUNT() > 0 && DataConfig::TANK_COUNT() > 0 && DataConfig::AMMO_COUNT() > 0 &&
              DataConfig::SIGN_DAY_COUNT() > 0 && DataConfig::LAB_COUNT() > 0 &&
              DataConfig::LV_CHENG_COUNT() > 0,
          "a required table is empty", text);
    check(DataConfig::GetChaptersOfLevel({RequiredTables::CHALLENGE_DIFFICULTY}).size() >=
              size_t(RequiredTables::CHALLENGE_CHAPTERS),
          "too few chapters for the challenge run", text);
    for (const auto& set : RequiredTables::ENDLESS_DIFFICULTY_SETS)
        check(!DataConfig::GetChaptersOfLevel(set).empty(), "an endless difficulty set is empty", text);
    for (std::string_view key : PlayerLabTask::keys)
        check(DataConfig::GetTask(key) != nullptr, "a lab-task key without its task", text);
    // A score far above the 5 of the last unspoiled row: the lookup still has to give a step once
    // a player is past them all.
    check(DataConfig::GetEndless(1 << 30) != nullptr, "no endless step", text);
    return 0;
}

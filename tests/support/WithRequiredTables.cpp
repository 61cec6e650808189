/*
 * Fills a configuration fixture up to what loading demands. The text is parsed once, seven tables
 * get a single row where they hold nothing usable, then chapters and lab tasks are topped up by
 * their own rules and the whole is serialised again. The helpers edit that one parsed object in
 * place and only append to existing arrays, so rows from the fixture keep their content and order.
 */
#include "support/WithRequiredTables.h"

#include "game/config/RequiredTables.h"
#include "game/player/PlayerLabTask.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace testsupport {
namespace {

using nlohmann::json;

// The contains test has to come first: operator[] on a const json is undefined for an absent key.
// A table that is not an array counts as missing and is replaced.
bool missingOrEmpty(const json& t, const char* table) {
    return !t.contains(table) || !t[table].is_array() || t[table].empty();
}

// Gives 0 when no row has a positive integer under the key, so the first filler id is then 1.
int highest(const json& rows, const char* key) {
    int most = 0;
    for (const json& row : rows)
        if (row.contains(key) && row[key].is_number_integer())
            most = std::max(most, row[key].get<int>());
    return most;
}

void completeChapters(json& t) {
    if (!t.contains("chapters") || !t["chapters"].is_array())
        t["chapters"] = json::array();
    json& chapters = t["chapters"];
    int id = highest(chapters, "id");
    auto countOf = [&](int difficulty) {
        // A chapter without "hard_level" counts as difficulty 1, so it already meets that
        // difficulty's need.
        return std::count_if(chapters.begin(), chapters.end(),
                             [&](const json& c) { return c.value("hard_level", 1) == difficulty; });
    };
    for (int difficulty = 1; difficulty <= Tankorb::RequiredTables::CHALLENGE_DIFFICULTY; ++difficulty) {
        const long needed = difficulty == Tankorb::RequiredTables::CHALLENGE_DIFFICULTY
                                ? Tankorb::RequiredTables::CHALLENGE_CHAPTERS
                                : 1;
        // The count is taken once, before adding: 3 chapters found where 20 are needed gives 17
        // more.
        for (long have = countOf(difficulty); have < needed; ++have)
            chapters.push_back(
                {{"id", ++id}, {"hard_level", difficulty}, {"fire_count", 1}, {"instance_positon", 1}});
    }
}

void completeLabTasks(json& t) {
    if (!t.contains("lab_tasks") || !t["lab_tasks"].is_array())
        t["lab_tasks"] = json::array();
    json& tasks = t["lab_tasks"];
    int id = highest(tasks, "id");
    for (std::string_view key : Tankorb::PlayerLabTask::keys) {
        const bool present = std::any_of(tasks.begin(), tasks.end(),
                                         [&](const json& task) { return task.value("key", "") == key; });
        if (!present)
            tasks.push_back(
                {{"id", ++id}, {"key", std::string(key)}, {"amount", std::numeric_limits<uint64_t>::max()}});
    }
}

} // namespace

std::string withRequiredTables(std::string_view fixture) {
    json t = json::parse(fixture);
    const std::pair<const char*, json> oneRow[] = {
        {"signs", {{"day", 1}}},     {"levels", {{"user_level", 1}}}, {"tanks", {{"id", 1}}},
        {"ammos", {{"id", 1}}},      {"trips", {{"id", 1}}},          {"labs", {{"id", 1}}},
        {"endless", {{"score", 0}}},
    };
    for (const auto& [table, row] : oneRow)
        if (missingOrEmpty(t, table))
            t[table] = json::array({row});
    completeChapters(t);
    completeLabTasks(t);
    return t.dump(1);
}

} // namespace testsupport

// The tables the game cannot run without: each hostile text below misses, empties or shortens one
// of them, and the load refuses it with an error naming the file and the table, keeping nothing.
#include "game/config/RequiredTables.h"

#include "engine/core/StaticState.h"
#include "game/config/DataConfig.h"
#include "game/player/PlayerLabTask.h"
#include "support/EngineFixture.h"
#include "support/WithRequiredTables.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using namespace Tankorb;
using nlohmann::json;

// The smallest text the game can run on: one row where one is enough, the levels 1 to 3, twenty
// chapters of difficulty 5 and one of each other, one task per task key.
json completeTables() {
    // Built anew on each call, so a test may damage its copy and the next call is whole again.
    json t = json::object();
    t["signs"] = json::array({{{"day", 1}, {"reward", 10}}});
    t["levels"] = json::array();
    for (int level = 1; level <= 3; ++level)
        t["levels"].push_back({{"user_level", level}, {"level_up_exp", level * 2}});
    t["tanks"] = json::array({{{"id", 1}}});
    t["ammos"] = json::array({{{"id", 1}}});
    t["chapters"] = json::array();
    // One counter runs through both loops: the difficulties 1 to 4 take the ids 1 to 4, and the
    // twenty chapters of difficulty 5 take 5 to 24.
    int id = 1;
    for (int difficulty = 1; difficulty <= 4; ++difficulty)
        t["chapters"].push_back({{"id", id++}, {"hard_level", difficulty}, {"fire_count", 3}});
    // Exactly the smallest number accepted, so moving a single chapter away is enough to break the
    // rule.
    for (int i = 0; i < RequiredTables::CHALLENGE_CHAPTERS; ++i)
        t["chapters"].push_back({{"id", id++}, {"hard_level", 5}, {"fire_count", 3}});
    t["fixed_chapters"] = json::array();
    t["trips"] = json::array({{{"id", 1}}});
    t["labs"] = json::array({{{"id", 1}}});
    t["lab_tasks"] = json::array();
    int taskId = 1;
    // The rows follow the order of PlayerLabTask::keys. The hostile cases rely on it: they take
    // row 0 for finishChallenge and row 19 for getOfflineIncome.
    for (std::string_view key : PlayerLabTask::keys)
        t["lab_tasks"].push_back({{"id", taskId++}, {"key", std::string(key)}, {"amount", 5}});
    t["shops"] = json::array();
    t["endless"] = json::array({{{"score", 1}, {"award_diamond", 1}}});
    t["consts"] = json::array();
    t["cash_ranges"] = json::array();
    t["cash_tasks"] = json::array();
    return t;
}

// Changes one chapter of difficulty `from` to `to` (the first one in text order), or all of
// them with `all`.
void moveChapters(json& t, int from, int to, bool all) {
    // Iterates by reference, so the change lands in the caller's json. One move from 5 to 4 in the
    // complete tables leaves 19 chapters of difficulty 5 and two of difficulty 4.
    for (json& c : t["chapters"]) {
        if (c["hard_level"] == from) {
            c["hard_level"] = to;
            if (!all)
                return;
        }
    }
}

// One way to damage the complete tables, and the refusal expected for it. `spoil` edits a fresh
// completeTables() in place. Both the load from text and the load through the engine's resources
// run over the same list of cases.
struct HostileCase {
    const char* name;
    std::function<void(json&)> spoil;
    const char* table;      // the table the error names
    const char* reasonPart; // a part of the reason
};

// gtest finds this overload by argument-dependent lookup and prints the case by name in failure
// messages; otherwise it would dump the struct's bytes.
void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

// An entry breaks the rules of a single table, so the error can be pinned to that table. Moved
// chapters go to a difficulty that is filled already. LastTaskKeyMissing renames the row instead
// of erasing it, so there are still twenty rows and a mere row count would not notice. The endless
// cases have an empty reasonPart, which find matches in any message, so for them just the file and
// table are checked.
const HostileCase kHostile[] = {
    {"NoSigns", [](json& t) { t.erase("signs"); }, "signs", "missing or empty"},
    {"EmptySigns", [](json& t) { t["signs"] = json::array(); }, "signs", "missing or empty"},
    {"NoLevels", [](json& t) { t.erase("levels"); }, "levels", "missing or empty"},
    {"EmptyLevels", [](json& t) { t["levels"] = json::array(); }, "levels", "missing or empty"},
    {"LevelsWithAGap", [](json& t) { t["levels"][1]["user_level"] = 7; }, "levels", "user_level 2"},
    {"LevelsNotFromOne",
     [](json& t) {
         // Levels 1, 2, 3 become 2, 3, 4: the sequence has no gap, yet level 1 is missing.
         for (json& row : t["levels"])
             row["user_level"] = row["user_level"].get<int>() + 1;
     },
     "levels", "user_level 1"},
    {"NoTanks", [](json& t) { t.erase("tanks"); }, "tanks", "missing or empty"},
    {"EmptyTanks", [](json& t) { t["tanks"] = json::array(); }, "tanks", "missing or empty"},
    {"NoAmmos", [](json& t) { t.erase("ammos"); }, "ammos", "missing or empty"},
    {"EmptyAmmos", [](json& t) { t["ammos"] = json::array(); }, "ammos", "missing or empty"},
    {"NoChapters", [](json& t) { t.erase("chapters"); }, "chapters", "missing or empty"},
    {"EmptyChapters", [](json& t) { t["chapters"] = json::array(); }, "chapters", "missing or empty"},
    {"NineteenHardestChapters", [](json& t) { moveChapters(t, 5, 4, false); }, "chapters",
     "19 chapters of hard_level 5"},
    {"NoChapterOfDifficulty1", [](json& t) { moveChapters(t, 1, 2, true); }, "chapters", "hard_level 1,"},
    {"NoChapterOfDifficulty2", [](json& t) { moveChapters(t, 2, 3, true); }, "chapters", "hard_level 2,"},
    {"NoChapterOfDifficulty3", [](json& t) { moveChapters(t, 3, 1, true); }, "chapters", "hard_level 3,"},
    {"NoTrips", [](json& t) { t.erase("trips"); }, "trips", "missing or empty"},
    {"EmptyTrips", [](json& t) { t["trips"] = json::array(); }, "trips", "missing or empty"},
    {"NoLabs", [](json& t) { t.erase("labs"); }, "labs", "missing or empty"},
    {"EmptyLabs", [](json& t) { t["labs"] = json::array(); }, "labs", "missing or empty"},
    {"NoLabTasks", [](json& t) { t.erase("lab_tasks"); }, "lab_tasks", "missing or empty"},
    {"EmptyLabTasks", [](json& t) { t["lab_tasks"] = json::array(); }, "lab_tasks", "missing or empty"},
    {"FirstTaskKeyMissing", [](json& t) { t["lab_tasks"].erase(0); }, "lab_tasks", "\"finishChallenge\""},
    {"LastTaskKeyMissing", [](json& t) { t["lab_tasks"][19]["key"] = "breakGlass"; }, "lab_tasks",
     "\"getOfflineIncome\""},
    {"NoEndless", [](json& t) { t.erase("endless"); }, "endless", ""},
    {"EmptyEndless", [](json& t) { t["endless"] = json::array(); }, "endless", ""},
};

// The configuration is static. Without the reset, rows of an earlier test could still be there
// when a hostile case asserts that nothing is loaded.
class RequiredTablesTest : public testing::Test {
protected:
    void SetUp() override { engine::StaticState::resetAll(); }
    void TearDown() override { engine::StaticState::resetAll(); }
};

TEST_F(RequiredTablesTest, TheCompleteTablesLoad) {
    // The json is turned into text first, so the loader parses it as it would a file's content.
    // The second argument is the name that error messages begin with.
    auto error = DataConfig::LoadConfigsFromText(completeTables().dump(), "kwib.json",
                                                 DataConfig::Completeness::Required);
    ASSERT_FALSE(error) << error->message;
    EXPECT_EQ(DataConfig::LEVEL_COUNT(), 3);
    EXPECT_EQ(DataConfig::GetChaptersOfLevel({5}).size(), size_t(RequiredTables::CHALLENGE_CHAPTERS));
}

// Difficulty 4 alone, or 5 alone beside the twenty, fills the endless run's last set.
TEST_F(RequiredTablesTest, EitherOfTheLastTwoDifficultiesServesTheEndlessRun) {
    json t = completeTables();
    // Leaves no chapter of difficulty 4 and 21 of difficulty 5.
    moveChapters(t, 4, 5, true);
    auto error = DataConfig::LoadConfigsFromText(t.dump(), "kwib.json", DataConfig::Completeness::Required);
    EXPECT_FALSE(error) << error->message;
}

// The tables that may be empty stay allowed, missing or empty.
TEST_F(RequiredTablesTest, OptionalTablesMayBeMissing) {
    json t = completeTables();
    // completeTables() already has these five as empty arrays and loads, which covers the empty
    // half of the rule. Here the keys are gone altogether.
    for (const char* table : {"fixed_chapters", "consts", "shops", "cash_ranges", "cash_tasks"})
        t.erase(table);
    auto error = DataConfig::LoadConfigsFromText(t.dump(), "kwib.json", DataConfig::Completeness::Required);
    EXPECT_FALSE(error) << error->message;
}

// The helper for tests with partial tables: what it completes loads as the game's resource, and
// what the fixture held is still there.
TEST_F(RequiredTablesTest, APartialFixtureCompletedLoads) {
    const char* fixtures[] = {
        "{}",
        R"({"levels": [{"user_level": 1, "level_up_exp": 10}, {"user_level": 2, "level_up_exp": 20}],
            "lab_tasks": [{"id": 4, "key": "breakGlass", "amount": 3}],
            "chapters": [{"id": 9, "hard_level": 5}], "endless": []})",
    };
    for (const char* fixture : fixtures) {
        // A fixture has to load by itself, without rows left from the one before. After the loop
        // the tables hold the second fixture, which the checks below read.
        DataConfig::Reset();
        auto error = DataConfig::LoadConfigsFromText(testsupport::withRequiredTables(fixture), "completed.json",
                                                     DataConfig::Completeness::Required);
        ASSERT_FALSE(error) << fixture << "\n" << error->message;
    }
    EXPECT_EQ(DataConfig::LEVEL_COUNT(), 2);
    EXPECT_EQ(DataConfig::GetLevel(2)->level_up_exp, 20);
    EXPECT_EQ(DataConfig::GetTask("breakGlass")->amount, 3u);
    EXPECT_EQ(DataConfig::GetTask("breakGlass")->id, 4);
    // finishWheel is a row the helper added. Its id lies above the fixture's 4, so it does not
    // collide with breakGlass.
    EXPECT_GT(DataConfig::GetTask("finishWheel")->id, 4);
    EXPECT_EQ(DataConfig::GetChaptersOfLevel({5}).front(), 9);
    // Chapter 9 of the fixture counts towards the twenty, so the helper adds 19 of difficulty 5
    // and not 20.
    EXPECT_EQ(DataConfig::GetChaptersOfLevel({5}).size(), size_t(RequiredTables::CHALLENGE_CHAPTERS));
}

class RequiredTablesHostileTest : public RequiredTablesTest,
                                  public testing::WithParamInterface<HostileCase> {};

TEST_P(RequiredTablesHostileTest, IsAConfigurationErrorNamingTheFileAndTable) {
    const HostileCase& c = GetParam();
    json t = completeTables();
    c.spoil(t);
    auto error = DataConfig::LoadConfigsFromText(t.dump(), "assets/tankorb/kwib.json",
                                                 DataConfig::Completeness::Required);
    ASSERT_TRUE(error) << "accepted";
    const std::string start = std::string("assets/tankorb/kwib.json: /") + c.table + ": ";
    // rfind with position 0 can match just at the beginning, so this is a starts-with test. For
    // NoSigns the message must begin with "assets/tankorb/kwib.json: /signs: ".
    EXPECT_EQ(error->message.rfind(start, 0), 0u) << error->message;
    EXPECT_NE(error->message.find(c.reasonPart), std::string::npos) << error->message;
    // Tables that were fine are dropped along with the broken one, while the error stays readable
    // through loadError().
    EXPECT_FALSE(DataConfig::isLoaded());
    EXPECT_EQ(DataConfig::LEVEL_COUNT(), 0);
    EXPECT_EQ(DataConfig::loadError()->message, error->message);
}

// The case name becomes the test name, so names must be unique and made of letters, digits and
// underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Texts, RequiredTablesHostileTest, testing::ValuesIn(kHostile),
                         [](const testing::TestParamInfo<HostileCase>& info) {
                             return std::string(info.param.name);
                         });

// The game's own load, through the engine's resources, applies the same rules.
class RequiredTablesResourceTest : public testsupport::EngineFixture {};

TEST_F(RequiredTablesResourceTest, TheGamesLoadRefusesEachHostileText) {
    for (const HostileCase& c : kHostile) {
        DataConfig::Reset();
        json t = completeTables();
        c.spoil(t);
        // writeFile returns the full path. The loader's message must begin with it, so this check
        // covers the real file name instead of a label given by the test.
        std::filesystem::path file = writeFile("tankorb/kwib.json", t.dump(2));
        auto error = DataConfig::LoadConfigs();
        ASSERT_TRUE(error) << c.name << " accepted";
        EXPECT_EQ(error->message.rfind(file.string() + ": /" + c.table + ": ", 0), 0u)
            << c.name << ": " << error->message;
        EXPECT_FALSE(DataConfig::isLoaded()) << c.name;
    }
    // After the refusals, a complete text at the same path has to load again.
    DataConfig::Reset();
    writeFile("tankorb/kwib.json", completeTables().dump(2));
    auto error = DataConfig::LoadConfigs();
    EXPECT_FALSE(error) << error->message;
}

} // namespace

/*
 * Loads JSON table texts into DataConfig and checks what its counts, look-ups and derived values
 * give back. DataConfig is static and loads only once until it is reset, so tests that load again
 * after a success must call Reset first. One group of tests hands text straight to
 * LoadConfigsFromText; the other goes through LoadConfigs, which fetches the text from the
 * engine's resources and also insists on tables the first path can do without. A failed load
 * returns an error and keeps no rows.
 */
#include "game/config/DataConfig.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/resources/Resources.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/Languages.h"
#include "game/player/LargeNum.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Tankorb;

// Small tables with the shapes the look-ups care about: chapters out of id order, plans of two
// versions, two lab tasks with one key, bands of two sources interleaved.
const char* kTables = R"({
  "signs": [ {"day": 1, "reward": 10, "freeMultiple_video": 2},
             {"day": 2, "reward": 20, "freeMultiple_video": 3} ],
  "levels": [ {"user_level": 1, "level_up_exp": 2, "reward_diamond": 5, "reward_cash": 0.5},
              {"user_level": 2, "level_up_exp": 3, "reward_diamond": 6} ],
  "tanks": [
    {"id": 1, "name_cn": "一号", "name_en": "One", "desc_cn": "第一", "desc_en": "First"},
    {"id": 2, "unlock_stage": 1, "unlock_stage_sub": 3, "award_Vectory": 4},
    {"id": 3, "unlock_stage": 1, "unlock_stage_sub": 3},
    {"id": 4, "unlock_stage": 2, "unlock_stage_sub": 5} ],
  "ammos": [ {"id": 1}, {"id": 2, "unlock_need_diamond": 300} ],
  "chapters": [ {"id": 5, "hard_level": 2, "fire_count": 6, "instance_positon": 2},
                {"id": 1, "hard_level": 1, "fire_count": 3, "instance_positon": 1},
                {"id": 3, "hard_level": 3, "fire_count": 7, "instance_positon": 3},
                {"id": 2, "fire_count": 4, "instance_positon": 1} ],
  "fixed_chapters": [
    {"ver": 3, "level": 1, "chapterId1": 91, "chapterId2": 92, "chapterId3": 93, "chapterId4": 94, "chapterId5": 95},
    {"ver": 3, "level": 8, "chapterId1": 81, "chapterId2": 82, "chapterId3": 83, "chapterId4": 84, "chapterId5": 85},
    {"ver": 4, "level": 1, "chapterId1": 1, "chapterId2": 2, "chapterId3": 5, "chapterId4": 3, "chapterId5": 3},
    {"ver": 4, "level": 2, "chapterId1": 2, "chapterId2": 1, "chapterId3": 5, "chapterId4": 5, "chapterId5": 3},
    {"ver": 4, "level": 3, "chapterId1": 1, "chapterId2": 1, "chapterId3": 2, "chapterId4": 2, "chapterId5": 5},
    {"ver": 4, "level": 4, "chapterId1": 1, "chapterId2": 2, "chapterId3": 3, "chapterId4": 5, "chapterId5": 1},
    {"ver": 4, "level": 5, "chapterId1": 2, "chapterId2": 2, "chapterId3": 3, "chapterId4": 3, "chapterId5": 5},
    {"ver": 4, "level": 6, "chapterId1": 5, "chapterId2": 5, "chapterId3": 3, "chapterId4": 1, "chapterId5": 2},
    {"ver": 4, "level": 7, "chapterId1": 3, "chapterId2": 3, "chapterId3": 3, "chapterId4": 3, "chapterId5": 3} ],
  "trips": [ {"id": 1}, {"id": 2, "unlock_level": 3, "scene": "Tankorb_Battle2"} ],
  "labs": [ {"id": 1}, {"id": 2, "unlock_need": 30} ],
  "lab_tasks": [ {"id": 1, "key": "breakGlass", "amount": 50, "award": 3, "cash_point": 500},
                 {"id": 2, "key": "useHole", "amount": 5, "award": 2, "cash_point": 300},
                 {"id": 3, "key": "breakGlass", "amount": 90, "award": 4, "cash_point": 700} ],
  "shops": [ {"id": 1, "coins": "1.5k"} ],
  "endless": [ {"score": 100, "award_diamond": 10}, {"score": 200, "award_diamond": 20},
               {"score": 300, "award_diamond": 30} ],
  "consts": [ {"key": "a", "intValue": 1}, {"key": "b", "strValue": "x"}, {"key": "a", "intValue": 2} ],
  "cash_ranges": [ {"id": 1, "got1": 0, "got2": 5, "random1": 0.5, "random2": 1},
                   {"id": 2, "got1": 0, "got2": 2, "random1": 0.1, "random2": 0.2},
                   {"id": 1, "got1": 5, "got2": 10, "random1": 0.2, "random2": 0.4} ],
  "cash_tasks": [ {"id": 2, "task_id": 2, "judge_type": "stage", "amount": 3},
                  {"id": 1, "task_id": 1, "judge_type": "sign", "amount": 1, "ad_get": true} ]
})";

// Gives each test a freshly reset static state and gathers the engine's log lines, so that a test
// can check what a load or a change of plan version wrote.
class DataConfigTest : public testing::Test {
protected:
    void SetUp() override {
        engine::StaticState::resetAll();
        // setLogSink hands back the sink it replaces. The lambda holds this fixture's address, so
        // TearDown must put the old sink back before the fixture is destroyed.
        previousSink = engine::setLogSink([this](std::string_view line) { logLines.emplace_back(line); });
    }
    void TearDown() override {
        engine::setLogSink(previousSink);
        // Put back by hand, since the edition test turns it on; left true, it would zero the lab
        // tasks' cash points in later loads.
        GameCtrl::isOverSeaVersion = false;
        engine::StaticState::resetAll();
    }

    // A failed ASSERT returns only from this helper: the failure is recorded, but the calling test
    // runs on with nothing loaded.
    static void load(const std::string& text) {
        auto error = DataConfig::LoadConfigsFromText(text, "fixture.json");
        ASSERT_FALSE(error) << error->message;
        ASSERT_TRUE(DataConfig::isLoaded());
    }

    // The fixture with one table's text replaced.
    static std::string withTable(const std::string& table, const std::string& rows) {
        std::string text = kTables;
        // Both quotes and the colon belong to the search, so "chapters" does not stop at
        // "fixed_chapters", which stands under a name that merely ends the same way.
        size_t start = text.find("\"" + table + "\":");
        size_t open = text.find('[', start);
        // Counts brackets to find the one that closes the table. The scan knows nothing of
        // strings, so a bracket inside a text value of kTables would end it at the wrong place.
        int depth = 0;
        size_t close = open;
        for (; close < text.size(); ++close) {
            if (text[close] == '[')
                ++depth;
            if (text[close] == ']' && --depth == 0)
                break;
        }
        // The replaced span includes both brackets, so rows must bring its own. That lets a case
        // put an object where the array was.
        return text.replace(open, close - open + 1, rows);
    }

    engine::LogSink previousSink;
    // Grows through the whole test, so checks look at the last line, right after the call that
    // wrote it.
    std::vector<std::string> logLines;
};

TEST_F(DataConfigTest, BuildsMapsCountsAndLookUps) {
    load(kTables);
    EXPECT_EQ(DataConfig::SIGN_DAY_COUNT(), 2);
    EXPECT_EQ(DataConfig::LEVEL_COUNT(), 2);
    EXPECT_EQ(DataConfig::TANK_COUNT(), 4);
    // Equal to the count only because the fixture's ids run from 1 to 4 without a gap.
    EXPECT_EQ(DataConfig::TANK_ID_MAX(), 4);
    EXPECT_EQ(DataConfig::AMMO_COUNT(), 2);
    EXPECT_EQ(DataConfig::LV_CHENG_COUNT(), 2);
    EXPECT_EQ(DataConfig::CHAPTER_COUNT(), 4);
    EXPECT_EQ(DataConfig::LAB_COUNT(), 2);

    ASSERT_NE(DataConfig::GetSignIn(2), nullptr);
    EXPECT_EQ(DataConfig::GetSignIn(2)->reward, 20u);
    EXPECT_EQ(DataConfig::GetLevel(1)->reward_cash, 0.5f);
    EXPECT_EQ(DataConfig::GetTank(2)->award_Vectory, 4u);
    EXPECT_EQ(DataConfig::GetPaoDan(2)->unlock_need_diamond, 300u);
    EXPECT_EQ(DataConfig::GetLvCheng(2)->scene, "Tankorb_Battle2");
    EXPECT_EQ(DataConfig::GetChapter(3)->instance_positon, 3);
    EXPECT_EQ(DataConfig::GetCashTask(1)->judge_type, "sign");
    EXPECT_TRUE(DataConfig::GetCashTask(1)->ad_get);
    EXPECT_EQ(DataConfig::GetLab(2)->unlock_need, 30);
    EXPECT_EQ(DataConfig::GetTask(2)->key, "useHole");
    EXPECT_EQ(DataConfig::GetShop(1)->golds().ToString(), "1500");
    // The rows stand in the order 2, 1; the map runs by key, so 1 comes first.
    EXPECT_EQ(DataConfig::cashTasks().begin()->first, 1);

    // An unknown id or key gives a null pointer, so callers must check before they read a member.
    EXPECT_EQ(DataConfig::GetSignIn(3), nullptr);
    EXPECT_EQ(DataConfig::GetLevel(0), nullptr);
    EXPECT_EQ(DataConfig::GetTank(5), nullptr);
    EXPECT_EQ(DataConfig::GetPaoDan(9), nullptr);
    EXPECT_EQ(DataConfig::GetLvCheng(3), nullptr);
    // Four chapters are loaded, but their ids are 5, 1, 3 and 2. CHAPTER_COUNT is therefore not
    // the greatest id, and 4 finds nothing.
    EXPECT_EQ(DataConfig::GetChapter(4), nullptr);
    EXPECT_EQ(DataConfig::GetCashTask(3), nullptr);
    EXPECT_EQ(DataConfig::GetLab(3), nullptr);
    EXPECT_EQ(DataConfig::GetTask(4), nullptr);
    EXPECT_EQ(DataConfig::GetShop(2), nullptr);
    EXPECT_EQ(DataConfig::GetTask("getGolds"), nullptr);
}

TEST_F(DataConfigTest, LoadsOnlyOnce) {
    load(kTables);
    // No error does not mean this text was read: it is ignored, and the four tanks of the first
    // load are still there.
    auto again = DataConfig::LoadConfigsFromText(R"({"endless": [{"score": 1}]})", "other.json");
    EXPECT_FALSE(again);
    EXPECT_EQ(DataConfig::TANK_COUNT(), 4);
    EXPECT_FALSE(DataConfig::LoadConfigs()); // already loaded: does nothing
}

TEST_F(DataConfigTest, EndlessGivesTheGreatestThresholdNotAboveTheScore) {
    load(kTables);
    // Pairs of a score and the threshold expected for it, with -1 for no step at all. A score of
    // 250 lies between 200 and 300 and gives 200; 1000 is past the last step and stays at 300.
    const std::pair<int, int> cases[] = {{50, -1},   {99, -1},   {100, 100}, {199, 100},
                                         {250, 200}, {300, 300}, {1000, 300}};
    for (auto [score, threshold] : cases) {
        const DOEndless* step = DataConfig::GetEndless(score);
        if (threshold < 0) {
            EXPECT_EQ(step, nullptr) << "score " << score;
        } else {
            // ASSERT, because the next line reads through the pointer.
            ASSERT_NE(step, nullptr) << "score " << score;
            EXPECT_EQ(step->score, threshold) << "score " << score;
        }
    }
}

TEST_F(DataConfigTest, EndlessBeforeLoadingIsNull) {
    // SetUp has just reset everything, so the look-up meets an empty table, which a load itself
    // would never let through.
    EXPECT_EQ(DataConfig::GetEndless(500), nullptr);
}

TEST_F(DataConfigTest, FixedPlansOfTheSelectedVersion) {
    load(kTables);
    // Version 4 is the default: seven of the nine rows belong to it, and the two of version 3 are
    // left out.
    EXPECT_EQ(DataConfig::chapterConfigs().size(), 7u);
    EXPECT_EQ(logLines.back(), "=== chapter config cout 7");

    EXPECT_EQ(DataConfig::GetFixedChapterIds(1), (std::vector<int>{1, 2, 5, 3, 3}));
    // Sub-chapters count from 1, so 3 picks chapterId3 of level 1, which is 5. Level 3 below
    // exists, yet 6 and 0 are outside 1 to 5 and give -1.
    EXPECT_EQ(DataConfig::GetFixedChapterId(1, 3), 5);
    EXPECT_EQ(DataConfig::GetFixedChapterId(3, 6), -1);
    EXPECT_EQ(DataConfig::GetFixedChapterId(3, 0), -1);
    EXPECT_EQ(DataConfig::GetFixedChapterId(8, 1), -1); // a version-3 plan only
    EXPECT_EQ(DataConfig::GetFixedChapterId(7, 1), 3);
    // For a level without a plan the list form gives an empty vector, where the single form gives
    // -1.
    EXPECT_TRUE(DataConfig::GetFixedChapterIds(8).empty());

    // Start-up keeps the first six plans of version 4.
    DataConfig::SetChapterConfigVer(4, DataConfig::CHAPTER_COUNT_NEW_PLAYER);
    EXPECT_EQ(DataConfig::chapterConfigs().size(), 6u);
    // Level 7 gave 3 a moment ago; the limit of six has cut its plan off. Level 6 is the last one
    // kept, and its fifth id is 2.
    EXPECT_EQ(DataConfig::GetFixedChapterId(7, 1), -1);
    EXPECT_EQ(DataConfig::GetFixedChapterId(6, 5), 2);
    EXPECT_EQ(logLines.back(), "=== chapter config cout 6");

    // A negative limit means no limit. The plans are chosen anew from the loaded rows, not from
    // the six kept before, or version 3 would come up empty.
    DataConfig::SetChapterConfigVer(3, -1);
    EXPECT_EQ(DataConfig::chapterConfigVer, 3);
    EXPECT_EQ(DataConfig::GetFixedChapterId(1, 1), 91);
    EXPECT_EQ(DataConfig::GetFixedChapterId(8, 5), 85);
    // Level 2 has a plan in version 4 only, and there is no falling back from one version to
    // another.
    EXPECT_EQ(DataConfig::GetFixedChapterId(2, 1), -1);

    // Zero is taken literally and keeps no plan, unlike -1.
    DataConfig::SetChapterConfigVer(4, 0);
    EXPECT_TRUE(DataConfig::chapterConfigs().empty());
}

TEST_F(DataConfigTest, ChaptersOfDifficultiesInTableOrder) {
    load(kTables);
    // Chapter 5 has difficulty 2 and chapter 1 has 1; chapter 2 names none and matches through the
    // default of 1. The ids come in the order of the rows, not sorted.
    EXPECT_EQ(DataConfig::GetChaptersOfLevel({1, 2}), (std::vector<int>{5, 1, 2}));
    EXPECT_EQ(DataConfig::GetChaptersOfLevel({3}), (std::vector<int>{3}));
    EXPECT_TRUE(DataConfig::GetChaptersOfLevel({}).empty());
    EXPECT_TRUE(DataConfig::GetChaptersOfLevel({9}).empty());
}

TEST_F(DataConfigTest, DerivedLookUps) {
    load(kTables);
    EXPECT_EQ(DataConfig::GetTankPower(3), 53);
    ASSERT_NE(DataConfig::GetTankUnlockInStage(1, 3), nullptr);
    EXPECT_EQ(DataConfig::GetTankUnlockInStage(1, 3)->id, 2); // first in table order
    EXPECT_EQ(DataConfig::GetTankUnlockInStage(2, 5)->id, 4);
    EXPECT_EQ(DataConfig::GetTankUnlockInStage(0, 1)->id, 1); // defaults of the starter
    // Both stage and sub-stage must match exactly: tank 4 unlocks at 2-5, so 2-4 finds nothing.
    EXPECT_EQ(DataConfig::GetTankUnlockInStage(2, 4), nullptr);

    // Several bands share one id, which names their source. The rows for 1 stand first and third
    // with one for 2 between them, and come back in table order: 0 to 5, then 5 to 10.
    auto bands = DataConfig::GetCashRangesOf(1);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].got2, 5.0f);
    EXPECT_EQ(bands[1].got1, 5.0f);
    EXPECT_EQ(DataConfig::GetCashRangesOf(2).size(), 1u);
    EXPECT_TRUE(DataConfig::GetCashRangesOf(4).empty());

    ASSERT_NE(DataConfig::GetTask("breakGlass"), nullptr);
    // Lab tasks 1 and 3 share this key, and the first row wins. Ids must be unique, keys need not
    // be.
    EXPECT_EQ(DataConfig::GetTask("breakGlass")->id, 1);
    // The key "a" occurs twice, with 1 and then 2. This is no error, and the first row wins.
    EXPECT_EQ(DataConfig::GetConstant("a")->intValue, 1);
    EXPECT_EQ(DataConfig::GetConstant("b")->strValue, "x");
    EXPECT_EQ(DataConfig::GetConstant("c"), nullptr);
}

TEST_F(DataConfigTest, NamesFollowTheLanguage) {
    load(kTables);
    // The pointer is fetched once and used across the changes of language: the text is chosen at
    // each call, so nothing has to be loaded or fetched again.
    const DOTank* tank = DataConfig::GetTank(1);
    EXPECT_EQ(tank->name(), "一号");
    Languages::SetLanguage("en");
    EXPECT_EQ(tank->name(), "One");
    EXPECT_EQ(tank->desc(), "First");
    Languages::SetLanguage("fr"); // unsupported: the language stays English
    EXPECT_EQ(tank->name(), "One");
    EXPECT_EQ(DataConfig::GetTank(2)->name(), ""); // a row without names
}

TEST_F(DataConfigTest, LabTaskCashPointsByEdition) {
    load(kTables);
    EXPECT_EQ(DataConfig::GetTask(1)->cash_point, 500);
    EXPECT_EQ(DataConfig::GetTask("useHole")->cash_point, 300);

    // Without Reset the next load would do nothing and the cash points of the first would stay.
    // The edition is set in between, so that it is in place when the rows are read.
    DataConfig::Reset();
    GameCtrl::isOverSeaVersion = true;
    load(kTables);
    for (const auto& [id, task] : DataConfig::labTasks())
        EXPECT_EQ(task.cash_point, 0) << id;
    // The same rows can be reached through the raw tables, and these must show zero as well, or
    // the two ways in would disagree.
    for (const DOLabTask& task : DataConfig::tables().lab_tasks)
        EXPECT_EQ(task.cash_point, 0);
    EXPECT_EQ(DataConfig::GetTask("breakGlass")->cash_point, 0);
    EXPECT_EQ(DataConfig::GetTask(3)->award, 4); // only the cash points change
}

TEST_F(DataConfigTest, ConfigurationErrorsNameTheFileAndThePlace) {
    struct Case {
        const char* what;
        std::string text;
        // Parts that must all occur in the message. Syntax errors are checked by file and line
        // only, which leaves the parser's wording free.
        std::vector<std::string> inMessage;
    };
    // Row numbers in the paths count from 0 and name the later of two equal rows: ids 1, 2, 2 are
    // reported at /tanks/2/id. A plan's level has to be unique only within its version, so level 2
    // in version 3 passes and the third row, again version 4, is the duplicate.
    const Case cases[] = {
        {"duplicate tank",
         withTable("tanks", R"([{"id": 1}, {"id": 2}, {"id": 2}])"),
         {"fixture.json: /tanks/2/id: duplicate id 2"}},
        {"duplicate day",
         withTable("signs", R"([{"day": 1}, {"day": 1}])"),
         {"fixture.json: /signs/1/day: duplicate day 1"}},
        {"duplicate task id",
         withTable("cash_tasks", R"([{"task_id": 4}, {"task_id": 4}])"),
         {"/cash_tasks/1/task_id: duplicate task_id 4"}},
        {"duplicate lab task",
         withTable("lab_tasks", R"([{"id": 7}, {"id": 7}])"),
         {"/lab_tasks/1/id: duplicate id 7"}},
        {"duplicate plan",
         withTable("fixed_chapters",
                   R"([{"ver": 4, "level": 2}, {"ver": 3, "level": 2}, {"ver": 4, "level": 2}])"),
         {"/fixed_chapters/2/level: duplicate level 2 in version 4"}},
        {"empty endless", withTable("endless", "[]"), {"fixture.json: /endless: "}},
        {"wrong type",
         withTable("tanks", R"([{"id": 1}, {"id": 2, "fire_power": "big"}])"),
         {"fixture.json: /tanks/1/fire_power: expected a number"}},
        {"float for an int",
         withTable("chapters", R"([{"id": 1.5}])"),
         {"fixture.json: /chapters/0/id: expected a whole number"}},
        {"negative unsigned",
         withTable("signs", R"([{"day": 1, "reward": -10}])"),
         {"fixture.json: /signs/0/reward: expected a whole number from 0"}},
        {"int out of range",
         withTable("levels", R"([{"user_level": 3000000000}])"),
         {"fixture.json: /levels/0/user_level: ", "32-bit", "3000000000"}},
        {"bool as number",
         withTable("cash_tasks", R"([{"task_id": 1, "ad_get": 1}])"),
         {"fixture.json: /cash_tasks/0/ad_get: expected true or false"}},
        {"row not an object",
         withTable("labs", R"([{"id": 1}, 2])"),
         {"fixture.json: /labs/1: expected an object"}},
        {"table not an array",
         withTable("trips", R"({"id": 1})"),
         {"fixture.json: /trips: expected an array"}},
        {"root not an object", "[1, 2]", {"fixture.json: /: expected an object"}},
        {"syntax", "{\n  \"tanks\": [\n    {\"id\": 1,}\n  ]\n}", {"fixture.json:3:"}},
        {"cut short", "{\"tanks\": [", {"fixture.json:1:"}},
    };
    for (const Case& c : cases) {
        // Each case starts unloaded and without the error of the case before.
        DataConfig::Reset();
        auto error = DataConfig::LoadConfigsFromText(c.text, "fixture.json");
        // ASSERT, because error->message below needs an error to be there.
        ASSERT_TRUE(error) << c.what;
        for (const std::string& part : c.inMessage)
            EXPECT_NE(error->message.find(part), std::string::npos)
                << c.what << ": \"" << error->message << "\" lacks \"" << part << "\"";
        EXPECT_FALSE(DataConfig::isLoaded()) << c.what;
        // The failure can also be asked for later, apart from the value the load returned.
        EXPECT_TRUE(DataConfig::loadError()) << c.what;
        EXPECT_EQ(DataConfig::TANK_COUNT(), 0) << c.what << ": nothing of a failed load is kept";
    }
    // A failed load leaves the way open for a sound one.
    load(kTables);
    // No Reset was made after the last failed case, so a failure does not count as the one load.
    EXPECT_EQ(DataConfig::TANK_COUNT(), 4);
}

// Every wrong value is reported, a line each, not only the first.
TEST_F(DataConfigTest, EveryWrongValueIsReported) {
    auto error = DataConfig::LoadConfigsFromText(
        R"({"tanks": [{"id": "one"}, {"id": 2, "model": 7}], "labs": 3, "endless": [{"score": 1.5}]})",
        "many.json");
    ASSERT_TRUE(error);
    // Reading goes on after a bad value, both within a table and in the tables after it. Lines are
    // parted by a newline with none at the end, and each repeats the file name. The text is
    // compared whole, so the order of the tables counts too.
    EXPECT_EQ(error->message, "many.json: /tanks/0/id: expected a whole number (32-bit), got string\n"
                              "many.json: /tanks/1/model: expected a string\n"
                              "many.json: /labs: expected an array\n"
                              "many.json: /endless/0/score: expected a whole number (32-bit), got 1.5");
}

TEST_F(DataConfigTest, SyntaxErrorPositionIsLineAndColumn) {
    auto error = DataConfig::LoadConfigsFromText("{\n  \"tanks\": [\n    {\"id\": 1,}\n  ]\n}", "kwib.json");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message.rfind("kwib.json:3:14:", 0), 0u) << error->message;
}

TEST_F(DataConfigTest, ResetRestoresConstantsAndUnloads) {
    EXPECT_EQ(DataConfig::NEW_PLAYER_DIAMOND, "0");
    DataConfig::SetBanhaoPingce();
    EXPECT_EQ(DataConfig::NEW_PLAYER_DIAMOND, "2,000");
    // The text holds a grouping comma, and LargeNum must read past it to 2000.
    EXPECT_EQ(LargeNum(DataConfig::NEW_PLAYER_DIAMOND).ToString(), "2000");
    load(kTables);
    DataConfig::SetChapterConfigVer(3, -1);

    // Goes through the engine's common reset, not DataConfig::Reset, and so shows that DataConfig
    // takes part in it. The fixture above relies on that.
    engine::StaticState::resetAll();
    EXPECT_EQ(DataConfig::NEW_PLAYER_DIAMOND, "0");
    EXPECT_EQ(DataConfig::chapterConfigVer, 4);
    EXPECT_FALSE(DataConfig::isLoaded());
    EXPECT_EQ(DataConfig::TANK_COUNT(), 0);
    EXPECT_EQ(DataConfig::GetTank(1), nullptr);

    EXPECT_EQ(DataConfig::LEVEL_MIN, 1);
    EXPECT_EQ(DataConfig::AMMO_MASS_BASE, 10);
    EXPECT_EQ(DataConfig::ENERGY_EVERY_AMMO, 9);
    EXPECT_EQ(DataConfig::ENERGY_MAX_ONCE, 36);
    // This is also the limit FixedPlansOfTheSelectedVersion passes to SetChapterConfigVer, so
    // another value here changes the counts expected there.
    EXPECT_EQ(DataConfig::CHAPTER_COUNT_NEW_PLAYER, 6);
    EXPECT_EQ(DataConfig::AMMO_COUNT_FOR_NEW_PLAYER, 5);
}

// LoadConfigs reads "tankorb/kwib" through the engine's resources.
class DataConfigEngineTest : public testsupport::EngineFixture {};

TEST_F(DataConfigEngineTest, MissingResourceIsAnError) {
    // No resource has been written in this test, so the message can name only the resource path,
    // not a file.
    auto error = DataConfig::LoadConfigs();
    ASSERT_TRUE(error);
    EXPECT_NE(error->message.find("tankorb/kwib"), std::string::npos) << error->message;
    EXPECT_FALSE(DataConfig::isLoaded());
}

TEST_F(DataConfigEngineTest, MalformedResourceNamesTheFileAndPosition) {
    std::filesystem::path file = writeFile("tankorb/kwib.json", "{\n  \"signs\": [1,\n");
    auto error = DataConfig::LoadConfigs();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message.rfind(file.string() + ":3:", 0), 0u) << error->message;
}

TEST_F(DataConfigEngineTest, LoadsTheResourceOnce) {
    // A second Resources, opened on the source assets, supplies the real table text, which is then
    // copied to where the fixture's engine looks for it.
    engine::Resources shipped(TANKORB_SOURCE_ASSETS);
    std::optional<std::string> text = shipped.loadText(DataConfig::JSON_RESOURCE);
    ASSERT_TRUE(text);
    writeFile("tankorb/kwib.json", *text);
    EXPECT_FALSE(DataConfig::LoadConfigs());
    EXPECT_TRUE(DataConfig::isLoaded());
    // Remembered instead of written as a number, so that adding tanks to the shipped table does
    // not break the test.
    const int tanks = DataConfig::TANK_COUNT();
    EXPECT_GT(tanks, 0);
    // Reading the file again would now fail on its syntax, so no error and an unchanged count show
    // that the second call left it alone.
    writeFile("tankorb/kwib.json", "not json");
    EXPECT_FALSE(DataConfig::LoadConfigs());
    EXPECT_EQ(DataConfig::TANK_COUNT(), tanks);
}

// The resource the game loads must hold every table it cannot run without; the partial
// fixture above is refused, naming the file and the first incomplete table.
TEST_F(DataConfigEngineTest, AResourceWithoutTheRequiredTablesIsRefused) {
    // The same text loads without error through LoadConfigsFromText in the tests above; the demand
    // for complete tables is made only on the way through LoadConfigs.
    std::filesystem::path file = writeFile("tankorb/kwib.json", kTables);
    auto error = DataConfig::LoadConfigs();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message.rfind(file.string() + ": /chapters: ", 0), 0u) << error->message;
    EXPECT_FALSE(DataConfig::isLoaded());
    EXPECT_EQ(DataConfig::TANK_COUNT(), 0);
}

} // namespace

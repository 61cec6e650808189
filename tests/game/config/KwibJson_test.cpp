// Checks of the shipped configuration text assets/tankorb/kwib.json: the rules that the code
// relies on (contiguous ids, a row for every level and every lab-task key, plans naming real
// chapters, ...) and that the text is what tools/kwibgen writes.
#include "engine/core/StaticState.h"
#include "engine/resources/Resources.h"
#include "game/config/DataConfig.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Tankorb;

// Loads the shipped configuration text through the real loader before each fixture test, then
// checks the parsed rows, partly by walking the tables directly and partly through DataConfig's
// lookups. The tables are static state shared by the whole process, so the fixture resets it
// before the load and after the test. A failed load ends SetUp with a fatal failure, and the test
// body does not run. The checks go from sizes and ids to rules that join two tables, such as tasks
// against fortress levels. The last test needs no loaded tables: it runs the Python generator and
// compares its output with the stored text.
class KwibJsonTest : public testing::Test {
protected:
    void SetUp() override {
        engine::StaticState::resetAll();
        engine::Resources resources(TANKORB_SOURCE_ASSETS);
        std::optional<std::string> text = resources.loadText(DataConfig::JSON_RESOURCE);
        // A fatal assertion leaves SetUp here, before the empty optional would be dereferenced two
        // lines down.
        ASSERT_TRUE(text) << "no " << DataConfig::JSON_RESOURCE << " under " << TANKORB_SOURCE_ASSETS;
        // Required makes the load also refuse a text that lacks a table the game cannot run
        // without. The result holds an error on failure and is empty on success, hence the
        // ASSERT_FALSE.
        auto error = DataConfig::LoadConfigsFromText(*text, "assets/tankorb/kwib.json",
                                                     DataConfig::Completeness::Required);
        ASSERT_FALSE(error) << error->message;
    }
    void TearDown() override { engine::StaticState::resetAll(); }

    // Bound when the fixture is constructed, before SetUp resets and loads. It shows the loaded
    // rows because tables() refers to one lasting object that the load fills; if a load put a new
    // object in its place, this reference would be stale.
    const ConfigTables& t = DataConfig::tables();
};

// Ids of the rows, in text order, must be exactly 1..count.
template <typename Rows, typename Id>
void expectOneToN(const Rows& rows, Id id, const char* table) {
    // `id` picks the id field, as the tables name it differently. Ids 1, 2, 4 fail at row 2, where
    // 3 is expected; swapped or repeated ids fail too. An empty table passes, so sizes need their
    // own checks.
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(id(rows[i]), static_cast<int>(i) + 1) << table << " row " << i;
}

TEST_F(KwibJsonTest, TablesHaveTheirSizesAndContiguousIds) {
    // Sign-in days and shells are pinned to an exact count. The lower bounds let the other tables
    // grow without a change here.
    EXPECT_EQ(DataConfig::SIGN_DAY_COUNT(), 7);
    EXPECT_GE(DataConfig::LEVEL_COUNT(), 30);
    EXPECT_GE(DataConfig::TANK_COUNT(), 40);
    EXPECT_EQ(DataConfig::AMMO_COUNT(), 5);
    EXPECT_GE(DataConfig::CHAPTER_COUNT(), 150);
    EXPECT_GE(DataConfig::LV_CHENG_COUNT(), 6);
    EXPECT_GE(DataConfig::LAB_COUNT(), 3);
    EXPECT_GE(DataConfig::cashTasks().size(), 27u);
    EXPECT_FALSE(t.shops.empty());

    expectOneToN(
        t.signs, [](auto& r) { return r.day; }, "signs");
    expectOneToN(
        t.levels, [](auto& r) { return r.user_level; }, "levels");
    expectOneToN(
        t.tanks, [](auto& r) { return r.id; }, "tanks");
    expectOneToN(
        t.ammos, [](auto& r) { return r.id; }, "ammos");
    expectOneToN(
        t.chapters, [](auto& r) { return r.id; }, "chapters");
    expectOneToN(
        t.trips, [](auto& r) { return r.id; }, "trips");
    expectOneToN(
        t.labs, [](auto& r) { return r.id; }, "labs");
    expectOneToN(
        t.lab_tasks, [](auto& r) { return r.id; }, "lab_tasks");
    expectOneToN(
        t.cash_tasks, [](auto& r) { return r.task_id; }, "cash_tasks");
    // Cash tasks carry two id fields. task_id was compared with the row position just above, so
    // this equality pins id to the same sequence.
    for (const DOCashTask& task : t.cash_tasks)
        EXPECT_EQ(task.id, task.task_id);
}

TEST_F(KwibJsonTest, EveryLevelHasARowWithRisingExperience) {
    for (int level = 1; level <= DataConfig::LEVEL_COUNT(); ++level) {
        const DOPlayerLevel* row = DataConfig::GetLevel(level);
        // Fatal, because the row is dereferenced next. The lookup of level - 1 further down needs
        // no check of its own, since the previous pass has asserted that row.
        ASSERT_NE(row, nullptr) << "level " << level;
        EXPECT_GT(row->reward_diamond, 0u) << "level " << level;
        EXPECT_GE(row->reward_cash, 0.0f) << "level " << level;
        // Level 1 has no predecessor. Its threshold is checked against zero after the loop, and
        // together with the strict rise this makes the later thresholds positive as well.
        if (level > 1) {
            EXPECT_GT(row->level_up_exp, DataConfig::GetLevel(level - 1)->level_up_exp);
        }
    }
    EXPECT_GT(DataConfig::GetLevel(1)->level_up_exp, 0);
}

TEST_F(KwibJsonTest, SignInLadderPays) {
    for (const DOSignIn& day : t.signs) {
        EXPECT_GT(day.reward, 0u) << "day " << day.day;
        EXPECT_GE(day.freeMultiple_video, 2u) << "day " << day.day;
    }
}

TEST_F(KwibJsonTest, TanksUnlockInIdOrderAcrossTheFirstLevels) {
    const DOTank& starter = t.tanks.at(0);
    EXPECT_EQ(starter.unlock_stage, 0);
    int lastPosition = 0;
    for (const DOTank& tank : t.tanks) {
        // The id is padded to two digits: tank 3 needs tank_icon_03 and tank 12 needs
        // tank_icon_12.
        EXPECT_EQ(tank.icon, fmt::format("tank_icon_{:02d}", tank.id));
        EXPECT_EQ(tank.model, fmt::format("tank_model_{:02d}", tank.id));
        EXPECT_FALSE(tank.name_cn.empty()) << tank.id;
        EXPECT_FALSE(tank.name_en.empty()) << tank.id;
        EXPECT_GE(tank.award_Vectory, 1u) << tank.id;
        // The starter has unlock_stage 0 and was checked before the loop, so the rules on stage,
        // sub-stage and price below do not apply to it.
        if (tank.id == 1)
            continue;
        EXPECT_GE(tank.unlock_stage, 1) << tank.id;
        EXPECT_TRUE(tank.unlock_stage_sub >= 1 && tank.unlock_stage_sub <= 5) << tank.id;
        EXPECT_GT(tank.freeDiamond_newTank, 0) << tank.id;
        // Later ids unlock strictly later: the unlock check compares with unlockTankId.
        int position = tank.unlock_stage * 10 + tank.unlock_stage_sub;
        EXPECT_GT(position, lastPosition) << "tank " << tank.id;
        lastPosition = position;
        // Goes the other way, from the position back to the tank. Positions rise strictly, so two
        // tanks cannot share one and the lookup has a single right answer.
        const DOTank* found = DataConfig::GetTankUnlockInStage(tank.unlock_stage, tank.unlock_stage_sub);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->id, tank.id);
    }
}

TEST_F(KwibJsonTest, ShellsUnlockStepByStep) {
    // The first shell has no conditions. As the comparisons below are strict and start from its
    // zeros, the later shells need a value above zero in all three conditions.
    const DOPaoDan& free = t.ammos.at(0);
    EXPECT_EQ(free.unlock_need_diamond, 0u);
    EXPECT_EQ(free.unlock_need_chapter, 0);
    EXPECT_EQ(free.unlock_need_tankLevel, 0);
    for (size_t i = 1; i < t.ammos.size(); ++i) {
        const DOPaoDan& a = t.ammos[i];
        const DOPaoDan& before = t.ammos[i - 1];
        EXPECT_GT(a.unlock_need_diamond, before.unlock_need_diamond) << a.id;
        EXPECT_GT(a.unlock_need_chapter, before.unlock_need_chapter) << a.id;
        EXPECT_GT(a.unlock_need_tankLevel, before.unlock_need_tankLevel) << a.id;
        // A requirement above the number of tanks could not be met.
        EXPECT_LE(a.unlock_need_tankLevel, DataConfig::TANK_COUNT()) << a.id;
    }
    for (const DOPaoDan& a : t.ammos) {
        EXPECT_FALSE(a.icon.empty()) << a.id;
        EXPECT_FALSE(a.name_en.empty()) << a.id;
    }
}

TEST_F(KwibJsonTest, ChaptersSpreadOverDifficultiesAndPositions) {
    std::map<int, int> perDifficulty;
    for (const DOChapter& c : t.chapters) {
        EXPECT_TRUE(c.hard_level >= 1 && c.hard_level <= 5) << c.id;
        EXPECT_TRUE(c.instance_positon >= 1 && c.instance_positon <= 3) << c.id;
        EXPECT_TRUE(c.fire_count >= 2 && c.fire_count <= 15) << c.id;
        // operator[] creates a missing entry with zero. The same holds for the reads below, so a
        // difficulty without chapters shows up as a count of 0.
        ++perDifficulty[c.hard_level];
    }
    for (int d = 1; d <= 5; ++d)
        EXPECT_GT(perDifficulty[d], 0) << "difficulty " << d;
    // Stricter than the loader, which already accepts twenty chapters of difficulty 5
    // (RequiredTables::CHALLENGE_CHAPTERS).
    EXPECT_GE(perDifficulty[5], 25);
    // Chapters the tutorial names.
    for (int id : {1, 13, 48, 56, 75, 115, 136})
        EXPECT_NE(DataConfig::GetChapter(id), nullptr) << id;
}

TEST_F(KwibJsonTest, FixedPlansNameExistingChaptersEasyFirst) {
    std::set<int> versions;
    // Walks the raw table, so plans of all versions are checked. The lookups further down answer
    // for the plans that SetChapterConfigVer has selected.
    for (const DOChapterConfig& plan : t.fixed_chapters) {
        versions.insert(plan.ver);
        for (int sub = 1; sub <= 5; ++sub)
            EXPECT_NE(DataConfig::GetChapter(plan.GetChapterId(sub)), nullptr)
                << "plan v" << plan.ver << " level " << plan.level << " chapter " << sub;
    }
    EXPECT_TRUE(versions.count(3)) << "the text keeps an unused older plan set";

    // Has to come before the fixed-chapter lookups below, which answer from this selection. It
    // leaves six plans, for the levels 1 to 6.
    DataConfig::SetChapterConfigVer(4, DataConfig::CHAPTER_COUNT_NEW_PLAYER);
    EXPECT_EQ(DataConfig::chapterConfigs().size(), 6u);
    for (int level = 1; level <= 6; ++level) {
        std::vector<int> ids = DataConfig::GetFixedChapterIds(level);
        ASSERT_EQ(ids.size(), 5u) << "level " << level;
        // Compares neighbours and allows equal difficulties: 1, 1, 2, 3, 3 passes, while 1, 2, 1
        // fails at its third chapter.
        for (size_t k = 1; k < ids.size(); ++k)
            EXPECT_LE(DataConfig::GetChapter(ids[k - 1])->hard_level,
                      DataConfig::GetChapter(ids[k])->hard_level)
                << "level " << level;
    }
    for (int id : DataConfig::GetFixedChapterIds(1))
        EXPECT_EQ(DataConfig::GetChapter(id)->hard_level, 1);
    EXPECT_EQ(DataConfig::GetFixedChapterId(1, 1), 1); // the shooting lesson
    // Level 7 is the first one past the six selected plans, and -1 is the answer for a level
    // without a plan.
    EXPECT_EQ(DataConfig::GetFixedChapterId(7, 1), -1);
}

TEST_F(KwibJsonTest, FortressesOpenOneAfterAnother) {
    // Starting at -1 lets the first fortress open at level 0, while the later ones must be
    // strictly above the one before.
    int lastUnlock = -1;
    for (const DOLvCheng& trip : t.trips) {
        EXPECT_EQ(trip.scene, fmt::format("Tankorb_Battle{}", trip.id));
        EXPECT_GT(trip.unlock_level, lastUnlock) << trip.id;
        lastUnlock = trip.unlock_level;
        EXPECT_FALSE(trip.name_en.empty()) << trip.id;
    }
    EXPECT_EQ(t.trips.at(0).unlock_level, 0);
    // Index 4 is the fortress with id 5, as ids follow the text order from 1. A longer name that
    // contains these words passes.
    EXPECT_NE(t.trips.at(4).name_en.find("Coastal Island"), std::string::npos);
}

TEST_F(KwibJsonTest, LabsAndOneLabTaskPerKey) {
    EXPECT_EQ(DataConfig::GetLab(1)->unlock_need, 0);
    EXPECT_NE(DataConfig::GetLab(2)->name_en.find("Robot"), std::string::npos);
    EXPECT_GT(DataConfig::GetLab(2)->unlock_need, 0);

    const std::vector<std::string> keys = {
        "finishChallenge",   "breakGlass",          "shootWood",         "shootWall",
        "bombTNT",           "unlockTandem",        "unlockTankLevel",   "unlockCoastalIsland",
        "finishSignIn",      "getDiamonds",         "getGolds",          "useHole",
        "finishGuliPerfect", "finishGuliExcellent", "finishGuliSkilled", "finishGuliWonderful",
        "finishGuliGood",    "getUserLevel",        "finishWheel",       "getOfflineIncome"};
    // The equal size and the count of one per key work together. Twenty rows with twenty keys
    // counted once leave no row for a duplicate or an unknown key.
    EXPECT_EQ(t.lab_tasks.size(), keys.size());
    std::map<std::string, int> count;
    for (const DOLabTask& task : t.lab_tasks) {
        ++count[task.key];
        EXPECT_GT(task.amount, 0u) << task.key;
        EXPECT_GT(task.award, 0) << task.key;
        EXPECT_GE(task.cash_point, 0) << task.key;
        EXPECT_FALSE(task.name_cn.empty()) << task.key;
    }
    for (const std::string& key : keys)
        EXPECT_EQ(count[key], 1) << key;
}

TEST_F(KwibJsonTest, EndlessThresholdsAscend) {
    // Both loops below would pass on an empty table, so emptiness is ruled out first.
    ASSERT_FALSE(t.endless.empty());
    for (size_t i = 1; i < t.endless.size(); ++i)
        EXPECT_GT(t.endless[i].score, t.endless[i - 1].score) << "row " << i;
    for (const DOEndless& step : t.endless)
        EXPECT_GT(step.award_diamond, 0u);
}

TEST_F(KwibJsonTest, CashBandsCoverEachSourceFromZero) {
    for (const DOCashRange& band : t.cash_ranges)
        EXPECT_TRUE(band.id >= 1 && band.id <= 4) << "source " << band.id;
    for (int source = 1; source <= 4; ++source) {
        std::vector<DOCashRange> bands = DataConfig::GetCashRangesOf(source);
        // Fatal, because front() and back() on an empty vector are undefined.
        ASSERT_FALSE(bands.empty()) << "source " << source;
        EXPECT_EQ(bands.front().got1, 0.0f) << "source " << source;
        for (size_t i = 0; i < bands.size(); ++i) {
            EXPECT_LT(bands[i].got1, bands[i].got2) << "source " << source;
            EXPECT_GT(bands[i].random1, 0.0f) << "source " << source;
            EXPECT_LE(bands[i].random1, bands[i].random2) << "source " << source;
            if (i > 0) {
                // A band must start exactly where the one before ends: 0 to 5 and 5 to 12 join,
                // but 0 to 5 and 6 to 12 leave a gap. The exact float comparison holds when the
                // text writes the same number in both places.
                EXPECT_EQ(bands[i].got1, bands[i - 1].got2) << "source " << source;
            }
        }
        // Beyond the cash cap of 28.04 yuan: a source never runs out of bands.
        EXPECT_GT(bands.back().got2, 28.44f) << "source " << source;
    }
}

TEST_F(KwibJsonTest, CashTasksCountThingsThatHappen) {
    // Judge types whose progress grows in play; "airdrop", "buffer_zengyi" and "choujiang"
    // never grow and would make a task that cannot be finished.
    const std::set<std::string> live = {"sign",        "stage_tz",    "skill_hole",    "user_level", "stage",
                                        "unlock_trip", "unlock_tank", "stage_endless", "unlock_ammo"};
    for (const DOCashTask& task : t.cash_tasks) {
        EXPECT_TRUE(live.count(task.judge_type)) << task.task_id << " " << task.judge_type;
        EXPECT_GT(task.amount, 0) << task.task_id;
        EXPECT_TRUE(task.amount_top >= 1 && task.amount_top <= task.amount) << task.task_id;
        EXPECT_GT(task.reward_cash, 0.0f) << task.task_id;
        EXPECT_FALSE(task.name_cn.empty() || task.name_en.empty()) << task.task_id;
        if (task.judge_type == "unlock_tank") {
            // A task asking for more tanks than the table has could not be finished.
            EXPECT_LE(task.amount, DataConfig::TANK_COUNT()) << task.task_id;
        }
    }
}

TEST_F(KwibJsonTest, TaskToItemMappingsNameRealTasks) {
    // The cash-task code maps task ids to the shell and fortress they are about.
    auto ammoOf = [](int taskId) { return taskId == 16 ? 2 : taskId == 19 ? 3 : taskId == 27 ? 4 : 5; };
    // Both mappings fall through to 5, so tripOf(17) is 4 and any id not listed gives fortress 5.
    // The tasks for item 5 are therefore not listed by id below; the loop finds them by judge
    // type.
    auto tripOf = [](int taskId) { return taskId == 7 ? 2 : taskId == 15 ? 3 : taskId == 17 ? 4 : 5; };
    for (int id : {16, 19, 27}) {
        ASSERT_NE(DataConfig::GetCashTask(id), nullptr) << id;
        EXPECT_EQ(DataConfig::GetCashTask(id)->judge_type, "unlock_ammo") << id;
    }
    for (int id : {7, 15, 17}) {
        ASSERT_NE(DataConfig::GetCashTask(id), nullptr) << id;
        EXPECT_EQ(DataConfig::GetCashTask(id)->judge_type, "unlock_trip") << id;
    }
    std::set<int> ammosCovered, tripsCovered;
    for (const DOCashTask& task : t.cash_tasks) {
        if (task.judge_type == "unlock_ammo") {
            EXPECT_EQ(task.amount, 3) << task.task_id; // all three unlock conditions met
            EXPECT_NE(DataConfig::GetPaoDan(ammoOf(task.task_id)), nullptr) << task.task_id;
            ammosCovered.insert(ammoOf(task.task_id));
        } else if (task.judge_type == "unlock_trip") {
            const DOLvCheng* trip = DataConfig::GetLvCheng(tripOf(task.task_id));
            ASSERT_NE(trip, nullptr) << task.task_id;
            // The target repeats the fortress's own unlock level, so changing one of the two in
            // the text means changing the other.
            EXPECT_EQ(task.amount, trip->unlock_level) << task.task_id;
            tripsCovered.insert(tripOf(task.task_id));
        }
    }
    // Shell 1 has no conditions and fortress 1 opens at level 0, so the tasks start at item 2.
    EXPECT_EQ(ammosCovered, (std::set<int>{2, 3, 4, 5}));
    EXPECT_EQ(tripsCovered, (std::set<int>{2, 3, 4, 5}));
}

TEST(KwibJsonGenerator, CommittedTextIsWhatTheGeneratorWrites) {
    namespace fs = std::filesystem;
    // Relies on the macro having no trailing slash: the parent of /p/assets is /p, but the parent
    // of /p/assets/ is /p/assets.
    fs::path root = fs::path(TANKORB_SOURCE_ASSETS).parent_path();
    fs::path script = root / "tools" / "kwibgen" / "kwibgen.py";
    ASSERT_TRUE(fs::exists(script)) << script;
    // Just the exit status matters, so both streams are thrown away. A machine without python3
    // skips the test instead of failing it.
    if (std::system("python3 --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no python3";

    // The single quotes keep a path with spaces together as one shell argument.
    std::string command = "python3 '" + script.string() + "' --stdout";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string generated;
    char buffer[4096];
    // fread returns 0 at the end of the stream, which ends the loop. Appending with the length
    // keeps the bytes unchanged and needs no terminator in the buffer.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        generated.append(buffer, n);
    // pclose waits for the script and returns its status. It is checked before the comparison,
    // because a script that fails halfway leaves a partial text that would look like an outdated
    // file.
    ASSERT_EQ(pclose(pipe), 0) << command;

    engine::Resources resources(TANKORB_SOURCE_ASSETS);
    std::optional<std::string> committed = resources.loadText(DataConfig::JSON_RESOURCE);
    ASSERT_TRUE(committed);
    // EXPECT_EQ would print both whole texts on a mismatch; this form prints just the hint.
    EXPECT_TRUE(generated == *committed)
        << "assets/tankorb/kwib.json differs from tools/kwibgen/kwibgen.py: run the generator";
}

} // namespace

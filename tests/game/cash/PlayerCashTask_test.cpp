// PlayerCashTask: the counters and what reports them (sign-in, challenge runs), the progress of
// every measure, the ammunition and fortress mappings, claiming, the stored records, tasks added
// to or removed from the configuration after a save, a damaged save, and a restart.
#include "game/cash/PlayerCashTask.h"

#include "engine/runtime/Engine.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/config/DataConfig.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerModeEndless.h"
#include "game/player/PlayerModeTiaoZhan.h"
#include "game/player/PlayerSignIn.h"
#include "game/store/GameData.h"
#include "support/EngineFixture.h"
#include "support/SaveFileRestart.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace Tankorb {
namespace {

// A configuration with the given cash_tasks rows (JSON objects, comma-separated).
std::string kwibWith(const std::string& cashTasks) {
    // The rows are spliced into an array left open by the raw string, so the caller supplies the
    // commas between rows and "]}" closes both array and document. The thresholds of ammunition 2
    // (100 diamonds, chapter 2, tank 2) are what the ammunition progress test counts against.
    return R"({
  "levels": [{"user_level": 1, "level_up_exp": 10}, {"user_level": 2, "level_up_exp": 20},
             {"user_level": 3, "level_up_exp": 30}, {"user_level": 4, "level_up_exp": 40}],
  "ammos": [
    {"id": 1, "unlock_need_diamond": 0, "unlock_need_chapter": 0, "unlock_need_tankLevel": 0},
    {"id": 2, "unlock_need_diamond": 100, "unlock_need_chapter": 2, "unlock_need_tankLevel": 2}
  ],
  "lab_tasks": [{"id": 1, "key": "finishChallenge", "amount": 10, "award": 4, "cash_point": 0}],
  "endless": [{"score": 0, "award_diamond": 0}],
  "cash_tasks": [)" +
           cashTasks + "]}";
}

// The id is used for both id and task_id. The reward is passed as text so that the JSON holds
// exactly "0.3" rather than a formatted float, and the doubled braces are how fmt writes a literal
// brace.
std::string task(int id, int amount, int top, const char* reward, const char* type) {
    return fmt::format(
        R"({{"id": {0}, "task_id": {0}, "amount": {1}, "amount_top": {2}, "reward_cash": {3}, )"
        R"("judge_type": "{4}", "ad_get": false}})",
        id, amount, top, reward, type);
}

// Task 2 counts chapters (3, nearly done from 2); task 3 is never counted in play.
const std::string kFourTasks = task(1, 2, 1, "0.3", "sign") + "," + task(2, 3, 2, "0.5", "stage") + "," +
                               task(3, 1, 1, "0.2", "choujiang") + "," + task(4, 3, 2, "0.4", "skill_hole");
// Built from kFourTasks during static initialisation, which runs in order of definition within one
// source file, so these constants must stay below it.
const std::string kKwib = kwibWith(kFourTasks);
// The same four and a fifth added by a later version.
const std::string kKwibMore = kwibWith(kFourTasks + "," + task(5, 1, 1, "0.1", "stage_tz"));
// Only the first two.
const std::string kKwibFewer = kwibWith(task(1, 2, 1, "0.3", "sign") + "," + task(2, 3, 2, "0.5", "stage"));

class PlayerCashTaskTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto error = DataConfig::LoadConfigsFromText(kKwib, "kwib-fixture");
        ASSERT_FALSE(error) << error->message;
        PlayerCashTask::ListenToPlayerModels(); // as start-up connects them
    }

    static PlayerCashTask& tasks() { return PlayerCashTask::inst(); }
    // Destroying the instance makes the next inst() load again from the stored records, which
    // stands in for a restart without touching the configuration. References obtained from tasks()
    // or info() earlier must not be used afterwards.
    static PlayerCashTask& reread() {
        PlayerCashTask::Destroy();
        return PlayerCashTask::inst();
    }
    // Returns the live entry, not a snapshot, so a caller that needs the state before a claim has
    // to copy it. Ask only for ids in the loaded configuration, because the expectation does not
    // end the function.
    static const CashTaskInfo& info(int taskId) {
        const CashTaskInfo* i = tasks().GetTaskInfo(taskId);
        EXPECT_NE(i, nullptr) << "task " << taskId;
        return *i;
    }
    // Makes an entry that is not in the task list, so progress can be asked for any pair of id and
    // measure, including measures that no configured row uses.
    static CashTaskInfo handMade(int taskId, const char* judgeType) {
        DOCashTask t;
        t.id = t.task_id = taskId;
        t.amount = 3;
        t.amount_top = 2;
        t.judge_type = judgeType;
        return CashTaskInfo(t, 0);
    }
    // A key that was never written reads as an empty object, so a lookup with a default gives that
    // default instead of a parse error.
    static nlohmann::json stored(const char* key) {
        return nlohmann::json::parse(GameData::GetString(key, "{}"));
    }
};

TEST_F(PlayerCashTaskTest, EveryConfiguredTaskIsListedInIdOrder) {
    ASSERT_EQ(tasks().taskInfos.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tasks().taskInfos[i].task.task_id, i + 1);
        EXPECT_EQ(tasks().taskInfos[i].amount, 0);
    }
    EXPECT_EQ(info(2).task.judge_type, "stage");
    EXPECT_FLOAT_EQ(info(2).task.reward_cash, 0.5f);
}

TEST_F(PlayerCashTaskTest, CountersAddOneEachAndAreStoredAtOnce) {
    using Count = void (PlayerCashTask::*)();
    struct Case {
        const char* key;
        Count count;
        std::function<int()> value;
    };
    // Row k is counted k times, so sign ends at 1, stage_tz at 2 and choujiang at 6. Since no two
    // totals agree, a counter that raised or stored its neighbour's value would fail here or after
    // the new load.
    const Case cases[] = {
        {"sign", &PlayerCashTask::DoSign, [] { return tasks().stats.sign; }},
        {"stage_tz", &PlayerCashTask::DoStageTZ, [] { return tasks().stats.stage_tz; }},
        {"skill_hole", &PlayerCashTask::DoSkillHole, [] { return tasks().stats.skill_hole; }},
        {"airdrop", &PlayerCashTask::DoAirDrop, [] { return tasks().stats.airdrop; }},
        {"buffer_zengyi", &PlayerCashTask::DoBufferZengyi, [] { return tasks().stats.buffer_zengyi; }},
        {"choujiang", &PlayerCashTask::DoChoujiang, [] { return tasks().stats.choujiang; }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ++n;
        for (int i = 0; i < n; ++i)
            (tasks().*c.count)();
        EXPECT_EQ(c.value(), n);
        EXPECT_EQ(stored("cash_task_stats").value(c.key, -1), n);
    }
    // Each counter kept its own count through a new load.
    reread();
    // Starting again from zero, the rows in the same order must give 1 to 6 once more, now from
    // the stored values.
    n = 0;
    for (const Case& c : cases)
        EXPECT_EQ(c.value(), ++n) << c.key;
}

TEST_F(PlayerCashTaskTest, ListeningTwiceStillCountsEachAnnouncementOnce) {
    // SetUp has connected the listeners once already. If this second call added another set, each
    // announcement below would count 2.
    PlayerCashTask::ListenToPlayerModels();
    PlayerSignIn::inst().DoSignIn();
    PlayerModeTiaoZhan::inst().DoTiaoZhanEnd(3);
    EXPECT_EQ(tasks().stats.sign, 1);
    EXPECT_EQ(tasks().stats.stage_tz, 1);
}

TEST_F(PlayerCashTaskTest, SignInsAndChallengeRunsAreCounted) {
    PlayerSignIn::inst().DoSignIn();
    PlayerSignIn::inst().DoSignIn(); // the same day: no second sign-in
    EXPECT_EQ(tasks().stats.sign, 1);
    PlayerModeTiaoZhan::inst().DoTiaoZhanEnd(4);
    PlayerModeTiaoZhan::inst().DoTiaoZhanEnd(2);
    EXPECT_EQ(tasks().stats.stage_tz, 2);
    // The counters and the amounts in the task list are separate, and the refresh carries one into
    // the other. Task 1 wants 2 sign-ins and is nearly done from 1, so a single sign-in gives
    // DoingTop.
    tasks().RefreshTaskAmount();
    EXPECT_EQ(info(1).amount, 1);
    EXPECT_EQ(info(1).state(), CashTaskState::DoingTop);
}

TEST_F(PlayerCashTaskTest, ProgressOfEveryMeasure) {
    PlayerData& player = PlayerData::me();
    player.unlockTankId = 4;
    player.set_level(3);
    player.finishChapter = 6;
    // The sources get different values so that reading the wrong one shows. Only stage and
    // unlock_trip agree, at 6, because both follow the finished chapters.
    PlayerModeEndless::inst().set_chapterScore(9);
    CashTaskStatsData& s = tasks().stats;
    s.sign = 1;
    s.stage_tz = 2;
    s.skill_hole = 3;
    s.airdrop = 4;
    s.buffer_zengyi = 5;
    s.choujiang = 7;
    const std::pair<const char*, int> cases[] = {
        {"sign", 1},
        {"stage_tz", 2},
        {"skill_hole", 3},
        {"airdrop", 4},
        {"buffer_zengyi", 5},
        {"choujiang", 7},
        {"user_level", 3},
        {"stage", 6},
        {"unlock_trip", 6},
        {"unlock_tank", 4},
        {"stage_endless", 9},
        {"something_else", 0},
        {"", 0},
        {"Sign", 0}, // names are exact
    };
    // The hand-made task wants 3, yet 4, 5, 6, 7 and 9 are expected back unchanged: progress is
    // the raw measure and is not capped at the amount.
    for (auto [type, expected] : cases)
        EXPECT_EQ(tasks().GetTaskProgress(handMade(1, type)), expected) << type;
}

TEST_F(PlayerCashTaskTest, AmmunitionProgressCountsTheMetConditions) {
    // Task 16 is about ammunition 2: tank 2, 100 diamonds, 2 chapters.
    struct Case {
        int tank;
        uint64_t diamonds;
        int chapters;
        int met;
    };
    // The rows go from no condition met, through each one alone, to pairs and all three. 99
    // diamonds and 1 chapter sit one below their limits: {2, 99, 2} meets tank and chapters only,
    // giving 2. Values far above the limits still give 3, since conditions are counted and not
    // their size.
    const Case cases[] = {
        {1, 0, 0, 0},  {2, 0, 0, 1},   {1, 100, 0, 1}, {1, 0, 2, 1},
        {2, 99, 2, 2}, {2, 100, 1, 2}, {2, 100, 2, 3}, {9, 5000, 9, 3},
    };
    PlayerData& player = PlayerData::me();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tank << " " << c.diamonds << " " << c.chapters);
        player.unlockTankId = c.tank;
        player.SetDiamond(c.diamonds);
        player.finishChapter = c.chapters;
        EXPECT_EQ(tasks().GetTaskProgress(handMade(16, "unlock_ammo")), c.met);
    }
    // Task 1 maps to ammunition 5, which this configuration lacks.
    EXPECT_EQ(tasks().GetTaskProgress(handMade(1, "unlock_ammo")), 0);
}

TEST_F(PlayerCashTaskTest, TasksMapToTheirAmmunitionAndFortress) {
    // 16, 19 and 27 have ammunition of their own, and the other ids tried here, including the
    // neighbours 17 and 28, fall back to 5.
    const std::pair<int, int> ammo[] = {{16, 2}, {19, 3}, {27, 4}, {1, 5}, {17, 5}, {28, 5}};
    for (auto [task, id] : ammo)
        EXPECT_EQ(PlayerCashTask::GetUnlockAmmoId(handMade(task, "unlock_ammo")), id) << "task " << task;
    // The fortress mapping is independent of the ammunition one: 17 gives fortress 4 but
    // ammunition 5, and 16 gives fortress 5 but ammunition 2.
    const std::pair<int, int> trip[] = {{7, 2}, {15, 3}, {17, 4}, {1, 5}, {16, 5}, {18, 5}};
    for (auto [task, id] : trip)
        EXPECT_EQ(PlayerCashTask::GetUnlockTripId(handMade(task, "unlock_trip")), id) << "task " << task;
}

TEST_F(PlayerCashTaskTest, OnlyADoneTaskCanBeClaimedAndOnlyOnce) {
    // Switched on before claims whose payout is then checked through cash().
    PlayerCashPoint::isEnabled = true;
    PlayerData& player = PlayerData::me();
    player.finishChapter = 2; // task 2: 3 chapters, nearly done from 2
    tasks().RefreshTaskAmount();
    ASSERT_EQ(info(2).state(), CashTaskState::DoingTop);
    // Nearly done is not enough: at 2 of 3 chapters the claim is refused and no cash is booked.
    EXPECT_FALSE(tasks().GetReward(info(2)));
    EXPECT_FLOAT_EQ(PlayerCashPoint::inst().cash(), 0.0f);

    player.finishChapter = 3;
    tasks().RefreshTaskAmount();
    ASSERT_EQ(info(2).state(), CashTaskState::Done);
    // This has to be a copy and not a reference, because the claim changes the live entry while
    // the copy goes on saying Done. Claiming with it again below shows that the live entry
    // decides, not the state of the argument.
    const CashTaskInfo windowCopy = info(2); // what a window would hold
    EXPECT_TRUE(tasks().GetReward(windowCopy));
    EXPECT_EQ(info(2).state(), CashTaskState::GotReward);
    EXPECT_FLOAT_EQ(PlayerCashPoint::inst().cash(), 0.5f);
    EXPECT_FLOAT_EQ(PlayerCashPoint::inst().cashOfTask, 0.5f);
    // The flags are stored by position, one for each configured task in id order, so the claim of
    // task 2 is the second flag.
    EXPECT_EQ(stored("cash_task_records")["gots"], nlohmann::json::parse("[false, true, false, false]"));

    // The stale copy, the live entry, a refresh: nothing pays twice.
    EXPECT_FALSE(tasks().GetReward(windowCopy));
    EXPECT_FALSE(tasks().GetReward(info(2)));
    // Ten chapters would count as Done again if the refresh measured this task. A claim is marked
    // in the amount itself, so the refresh has to leave CLAIMED in place.
    player.finishChapter = 10;
    tasks().RefreshTaskAmount();
    EXPECT_EQ(info(2).amount, CashTaskInfo::CLAIMED);
    EXPECT_FALSE(tasks().GetReward(info(2)));
    EXPECT_FLOAT_EQ(PlayerCashPoint::inst().cash(), 0.5f);
    // Claimed for good.
    EXPECT_EQ(reread().GetTaskInfo(2)->state(), CashTaskState::GotReward);
}

TEST_F(PlayerCashTaskTest, ProgressOfALiveMeasureCanFallUntilClaimed) {
    // Five chapters reach the amount of 3, and one chapter is below even the nearly-done mark of
    // 2. The state therefore drops from Done straight to Doing, and the unclaimed reward is no
    // longer available.
    PlayerData& player = PlayerData::me();
    player.finishChapter = 5;
    tasks().RefreshTaskAmount();
    EXPECT_EQ(info(2).state(), CashTaskState::Done);
    player.finishChapter = 1;
    tasks().RefreshTaskAmount();
    EXPECT_EQ(info(2).state(), CashTaskState::Doing);
    EXPECT_FALSE(tasks().GetReward(info(2)));
}

TEST_F(PlayerCashTaskTest, ChoujiangTasksNeverProgressInPlay) {
    // These actions feed the other measures. Task 3 needs a single count, so if one of them leaked
    // into choujiang, it would already be Done.
    PlayerSignIn::inst().DoSignIn();
    PlayerModeTiaoZhan::inst().DoTiaoZhanEnd(5);
    tasks().DoSkillHole();
    PlayerData::me().finishChapter = 20;
    tasks().RefreshTaskAmount();
    EXPECT_EQ(info(3).amount, 0);
    EXPECT_EQ(info(3).state(), CashTaskState::Doing);
}

TEST_F(PlayerCashTaskTest, NewTasksAfterASaveKeepTheOldClaims) {
    testsupport::SaveFileRestart save(engine(), tempDir() / "save.db");
    PlayerCashPoint::isEnabled = true;
    // Two sign-ins complete task 1. The challenge run is counted although no task uses stage_tz
    // yet, and that stored count is what task 5 finds after the restart.
    tasks().DoSign();
    tasks().DoSign();
    tasks().DoStageTZ();
    tasks().RefreshTaskAmount();
    ASSERT_TRUE(tasks().GetReward(info(1)));

    save.restart(kKwibMore);
    ASSERT_EQ(tasks().taskInfos.size(), 5u);
    EXPECT_EQ(info(1).state(), CashTaskState::GotReward);
    EXPECT_EQ(info(5).amount, 0); // counted from the next refresh
    EXPECT_EQ(tasks().stats.sign, 2);
    // The stored stage_tz count of 1 meets task 5's amount of 1, so it is Done without another
    // run, while task 1 keeps its claim through the same refresh.
    tasks().RefreshTaskAmount();
    EXPECT_EQ(info(5).state(), CashTaskState::Done);
    EXPECT_EQ(info(1).state(), CashTaskState::GotReward);
    // Still one reward of 0.3: loading a claimed task does not pay it again.
    EXPECT_FLOAT_EQ(PlayerCashPoint::inst().cash(), 0.3f);
    // Strictly rising ids prove both the order and that adding the new task duplicated none of the
    // old ones.
    for (std::size_t i = 1; i < tasks().taskInfos.size(); ++i)
        EXPECT_LT(tasks().taskInfos[i - 1].task.id, tasks().taskInfos[i].task.id);
}

TEST_F(PlayerCashTaskTest, FlagsOfTasksNoLongerConfiguredAreDropped) {
    testsupport::SaveFileRestart save(engine(), tempDir() / "save.db");
    // Three counts are exactly what task 4 asks for. It is the last of the four, so its flag lies
    // beyond the two tasks left after the restart.
    tasks().DoSkillHole();
    tasks().DoSkillHole();
    tasks().DoSkillHole();
    tasks().RefreshTaskAmount();
    ASSERT_TRUE(tasks().GetReward(info(4)));

    save.restart(kKwibFewer);
    ASSERT_EQ(tasks().taskInfos.size(), 2u);
    EXPECT_EQ(tasks().GetTaskInfo(4), nullptr);
    // After a further count the stored array holds two flags, matching the shorter list, so the
    // flag of task 4 is gone from the save as well.
    tasks().DoSign();
    EXPECT_EQ(stored("cash_task_records")["gots"].size(), 2u);
}

TEST_F(PlayerCashTaskTest, ADamagedSaveIsLoggedAndReadAsEmpty) {
    // One record is cut off in the middle and the other is no JSON at all, so both kinds of damage
    // are met in one load.
    GameData::SetString("cash_task_records", "{\"gots\": [true,");
    GameData::SetString("cash_task_stats", "not json");
    // Cleared right before the load, so the messages checked below can only come from reading the
    // damaged records.
    clearLog();
    PlayerCashTask& t = reread();
    ASSERT_EQ(t.taskInfos.size(), 4u);
    // The cut-off text begins with a readable true for task 1, yet that flag is not salvaged: the
    // whole record counts as empty.
    for (const CashTaskInfo& i : t.taskInfos)
        EXPECT_NE(i.state(), CashTaskState::GotReward);
    EXPECT_EQ(t.stats.sign, 0);
    EXPECT_TRUE(logged("cash_task_records:")) << testing::PrintToString(logLines());
    EXPECT_TRUE(logged("cash_task_stats:"));
    // The next change writes sound records again.
    t.DoSign();
    EXPECT_EQ(stored("cash_task_records")["gots"].size(), 4u);
}

} // namespace
} // namespace Tankorb

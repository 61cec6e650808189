// PlayerModeTiaoZhan: two runs a day, the two-hour pause, the day's best score, the new local
// day (also with the clock set back and across a run), reading the stored keys, the keys it
// writes, the report to the lab task book, the reward formula in single precision, and a
// restart through a save file.
#include "game/player/PlayerModeTiaoZhan.h"

#include "engine/core/StaticState.h"
#include "engine/prefs/Preferences.h"
#include "engine/runtime/Engine.h"
#include "engine/util/Clock.h"
#include "game/config/DataConfig.h"
#include "game/events/EventListener.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/player/PlayerLabTask.h"
#include "game/player/PlayerModeEndless.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

namespace Tankorb {
namespace {

using namespace std::chrono_literals;
using LocalTime = engine::Clock::LocalTime;
using std::chrono::milliseconds;

// The lab task asks for 10 finished challenges, so the three runs one test reports are counted
// while the task stays short of its amount.
constexpr const char* kKwib = R"({
  "levels": [{"user_level": 1, "level_up_exp": 10, "reward_diamond": 0}],
  "lab_tasks": [{"id": 1, "key": "finishChallenge", "amount": 10, "award": 4, "cash_point": 0}],
  "endless": [{"score": 5, "award_diamond": 20}]
})";

// Parts left out mean midnight, so at(2024, 3, 10) also serves as the plain day that currDate() is
// compared with.
LocalTime at(int y, unsigned m, unsigned d, int h = 0, int min = 0, int s = 0) {
    return LocalTime(date::local_days{date::year{y} / date::month{m} / date::day{d}}) +
           std::chrono::hours{h} + std::chrono::minutes{min} + std::chrono::seconds{s};
}

class PlayerModeTiaoZhanTest : public testsupport::EngineFixture {
protected:
    // The base fixture goes first, because the clock belongs to the engine it provides. The tests
    // count from 10 March, 10:00: a start at that moment pauses until 12:00.
    void SetUp() override {
        EngineFixture::SetUp();
        auto error = DataConfig::LoadConfigsFromText(kKwib, "kwib-fixture");
        ASSERT_FALSE(error) << error->message;
        setNow(at(2024, 3, 10, 10));
    }

    engine::Preferences& prefs() { return engine().prefs(); }
    // The clock stands still once fixed. Time passes in a test only through this call or the
    // clock's advance().
    void setNow(LocalTime t) { engine().clock().setFixed(t); }
    PlayerModeTiaoZhan& mode() { return PlayerModeTiaoZhan::inst(); }
    // The model as a new process would build it from the stored keys.
    PlayerModeTiaoZhan& reread() {
        // Dropping the instance makes the next inst() build the model from the preferences, so
        // keys have to be written before this is called.
        PlayerModeTiaoZhan::Destroy();
        return PlayerModeTiaoZhan::inst();
    }

    // One GetTimesInfo call in a single value: the runs left and the pause it reports through its
    // out parameter.
    struct Info {
        int times;
        milliseconds untilReset;
    };
    Info info() {
        // The odd start value equals none of the expected pauses, so a call that left r untouched
        // would fail the comparison.
        milliseconds r{-12345};
        const int t = mode().GetTimesInfo(r);
        return {t, r};
    }
};

TEST_F(PlayerModeTiaoZhanTest, EveryEndedRunIsAnnouncedWithItsScore) {
    std::vector<int> announced;
    EventManager::GetInstance().AddEventListener(
        GameEvents::TIAOZHAN_RUN_END,
        EventListener::Bind(&announced, "run end", [&announced](const std::any& score) {
            // any_cast does not convert: if the event carried another integer type than int32_t,
            // this would throw std::bad_any_cast.
            announced.push_back(std::any_cast<int32_t>(score));
        }));
    mode().DoTiaoZhanEnd(4);
    mode().DoTiaoZhanEnd(2); // not a best score, still a run
    EXPECT_EQ(announced, (std::vector<int>{4, 2}));
}

TEST_F(PlayerModeTiaoZhanTest, AFreshPlayerHasTwoRunsNoPauseAndNoBestScore) {
    const Info i = info();
    EXPECT_EQ(i.times, 2);
    EXPECT_EQ(i.untilReset, 0ms);
    EXPECT_EQ(mode().chapterScore(), 0);
    EXPECT_EQ(mode().currDate(), at(2024, 3, 10));
    // The check comes after the query and the getters, so it covers them as well as the building
    // of the model. The defaults stay in memory until something changes.
    EXPECT_EQ(prefs().pendingChanges(), 0u) << "reading a fresh player writes nothing";
}

TEST_F(PlayerModeTiaoZhanTest, AStartBeginsATwoHourPauseThatCountsDownPastZero) {
    struct Case {
        milliseconds later;
        milliseconds untilReset;
    };
    // With one run left the expected pause is two hours minus the time passed, and it is not held
    // at zero: 2h + 1s after the start gives -1s.
    const Case cases[] = {
        {0ms, 2h},      {1s, 1h + 59min + 59s},            // shown as 1:59:59
        {1h, 1h},       {2h - 1s, 1s},          {2h, 0ms}, // the start button is enabled again
        {2h + 1s, -1s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::chrono::duration_cast<std::chrono::seconds>(c.later).count()
                                        << " s after the start");
        // Both the instance and the keys must go. Otherwise the second case would start from one
        // run and end with none instead of one. The clock is put back too, since the case before
        // moved it on.
        PlayerModeTiaoZhan::Destroy();
        prefs().deleteAll();
        setNow(at(2024, 3, 10, 10));
        mode().DoTiaoZhanStart();
        engine().clock().advance(c.later);
        const Info i = info();
        EXPECT_EQ(i.times, 1);
        EXPECT_EQ(i.untilReset, c.untilReset);
    }
}

TEST_F(PlayerModeTiaoZhanTest, WithBothRunsUsedThereIsNoPauseLeftAndAFurtherStartChangesNothing) {
    mode().DoTiaoZhanStart();
    // The first pause, 10:00 plus two hours, ends exactly now. The second start sets a new one
    // that runs until 14:00.
    setNow(at(2024, 3, 10, 12));
    mode().DoTiaoZhanStart();
    EXPECT_EQ(mode().times(), 0);
    // Read before info(), because a query with no runs left replaces the pause end with the
    // current time, as the stored 12:00:05 shows further down.
    EXPECT_EQ(mode().resetTime(), at(2024, 3, 10, 14));

    setNow(at(2024, 3, 10, 12, 0, 5));
    Info i = info();
    EXPECT_EQ(i.times, 0);
    EXPECT_EQ(i.untilReset, 0ms) << "the countdown disappears";
    EXPECT_EQ(prefs().getString("tiaozhan_resetTime"), engine::Clock::formatLocal(at(2024, 3, 10, 12, 0, 5)));

    // A third start must neither take the count to -1 nor begin a pause. The default of -1 below
    // tells a missing key from a stored 0.
    mode().DoTiaoZhanStart();
    i = info();
    EXPECT_EQ(i.times, 0);
    EXPECT_EQ(i.untilReset, 0ms);
    EXPECT_EQ(prefs().getInt("tiaozhan_times", -1), 0);
}

TEST_F(PlayerModeTiaoZhanTest, ANewLocalDayGivesTwoRunsNoPauseAndANewBestWhileTheEndlessBestStays) {
    // The endless mode keeps its best in a model of its own, so its 8 must outlive the day change
    // that clears the 15 scored here.
    PlayerModeEndless::inst().DoModeEnd(8);
    setNow(at(2024, 3, 10, 21));
    mode().DoTiaoZhanStart();
    mode().DoTiaoZhanEnd(15);
    setNow(at(2024, 3, 10, 23, 30));
    // The pause from 21:00 ended at 23:00. This start pauses until 01:30, so at midnight 90
    // minutes would still be left if the day change did not drop them.
    mode().DoTiaoZhanStart();
    ASSERT_EQ(info().times, 0);

    setNow(at(2024, 3, 11)); // midnight, half an hour into the pause
    const Info i = info();
    EXPECT_EQ(i.times, 2);
    EXPECT_EQ(i.untilReset, 0ms);
    EXPECT_EQ(mode().chapterScore(), 0);
    EXPECT_EQ(mode().currDate(), at(2024, 3, 11));
    EXPECT_EQ(PlayerModeEndless::inst().chapterScore(), 8);
    // Stored at once.
    EXPECT_EQ(prefs().getInt("tiaozhan_times"), 2);
    // The default of -1 makes a missing key fail here, where a default of 0 would look like the
    // stored zero.
    EXPECT_EQ(prefs().getInt("tiaozhan_chapterScore", -1), 0);
    EXPECT_EQ(prefs().getString("tiaozhan_currDate"), engine::Clock::formatLocal(at(2024, 3, 11)));
}

TEST_F(PlayerModeTiaoZhanTest, AStartAfterMidnightWithNoQueryInBetweenUsesOneOfTheNewDaysRuns) {
    setNow(at(2024, 3, 10, 20));
    mode().DoTiaoZhanStart();
    setNow(at(2024, 3, 10, 22));
    mode().DoTiaoZhanStart();
    ASSERT_EQ(mode().times(), 0);

    setNow(at(2024, 3, 11, 8));
    // The start has to check the day itself, and before it looks at the count: 0 runs become 2,
    // one is taken, 1 is left. In the other order it would find no run to use. The pause then
    // counts from 08:00.
    mode().DoTiaoZhanStart();
    const Info i = info();
    EXPECT_EQ(i.times, 1);
    EXPECT_EQ(i.untilReset, 2h);
    EXPECT_EQ(mode().currDate(), at(2024, 3, 11));
}

TEST_F(PlayerModeTiaoZhanTest, ARunEndingAfterMidnightIsTheNewDaysBest) {
    setNow(at(2024, 3, 10, 23, 30));
    mode().DoTiaoZhanStart();
    mode().DoTiaoZhanEnd(3);
    setNow(at(2024, 3, 11, 0, 10));
    // The end of a run checks the day as well. The 3 from before midnight is cleared first, then 7
    // becomes the best of 11 March. The run costs nothing of the new day, so both runs are there.
    mode().DoTiaoZhanEnd(7);
    EXPECT_EQ(mode().chapterScore(), 7);
    EXPECT_EQ(mode().times(), 2);
    EXPECT_EQ(mode().currDate(), at(2024, 3, 11));
    EXPECT_EQ(prefs().getInt("tiaozhan_chapterScore"), 7);
}

TEST_F(PlayerModeTiaoZhanTest, WithTheClockSetBackTheDayWaitsUntilTheClockPassesItAgain) {
    mode().DoTiaoZhanStart(); // 10 March 10:00, pause until 12:00
    mode().DoTiaoZhanEnd(12);

    struct Case {
        LocalTime now;
        int times;
        int best;
        milliseconds untilReset;
    };
    // The rows run in order on one model with no reset between them. The pause ends on 10 March at
    // 12:00, which is 26 hours ahead on 9 March at 10:00 and 11 hours back at 23:00. The day
    // changes only when the clock is on a later day than the stored one, so an earlier day leaves
    // runs and best alone.
    const Case cases[] = {
        {at(2024, 3, 9, 10), 1, 12, 26h}, // the pause is measured from the clock as it stands
        {at(2024, 3, 10, 23), 1, 12, -11h},
        {at(2024, 3, 11, 0, 0, 1), 2, 0, 0ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::Clock::formatLocal(c.now));
        setNow(c.now);
        const Info i = info();
        EXPECT_EQ(i.times, c.times);
        EXPECT_EQ(mode().chapterScore(), c.best);
        EXPECT_EQ(i.untilReset, c.untilReset);
    }
}

TEST_F(PlayerModeTiaoZhanTest, ReadingTheStoredKeys) {
    // What is stored before the model is built, and what it must hold afterwards. The best score
    // is 9 in all rows, so an expected 0 means the day change cleared it.
    struct Case {
        const char* label;
        std::optional<int> times; // nullopt: no key
        std::optional<std::string> currDate;
        std::optional<std::string> resetTime;
        int expectTimes;
        int expectBest;
        LocalTime expectDate;
        milliseconds expectUntilReset;
    };
    const std::string today = "2024-03-10 00:00:00";
    const std::string elevenToday = "2024-03-10 11:00:00";
    // An unreadable or missing date counts as today and keeps the runs and the best. An unreadable
    // or missing time becomes the current time, which leaves no pause. A past day brings two runs
    // and clears the best, while a future day stays as it is. With no runs left the stored 11:00
    // is replaced by now, and -3 runs become 0.
    const Case cases[] = {
        {"only the best score stored", std::nullopt, std::nullopt, std::nullopt, 2, 9, at(2024, 3, 10), 0ms},
        {"one run left in a pause", 1, today, elevenToday, 1, 9, at(2024, 3, 10), 1h},
        {"a date that is not a date", 1, "10/03/2024", elevenToday, 1, 9, at(2024, 3, 10), 1h},
        {"a date that does not exist", 1, "2024-13-01 00:00:00", elevenToday, 1, 9, at(2024, 3, 10), 1h},
        {"a time that is not a time", 1, today, "soon", 1, 9, at(2024, 3, 10), 0ms},
        {"a missing time", 1, today, std::nullopt, 1, 9, at(2024, 3, 10), 0ms},
        {"yesterday", 0, "2024-03-09 00:00:00", "2024-03-09 23:00:00", 2, 0, at(2024, 3, 10), 0ms},
        {"tomorrow (clock set back)", 1, "2024-03-11 00:00:00", elevenToday, 1, 9, at(2024, 3, 11), 1h},
        {"no runs left", 0, today, elevenToday, 0, 9, at(2024, 3, 10), 0ms},
        {"fewer than no runs", -3, today, elevenToday, 0, 9, at(2024, 3, 10), 0ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Keys of the row before must not remain, since a nullopt field stands for a key that is
        // absent.
        prefs().deleteAll();
        prefs().setInt("tiaozhan_chapterScore", 9);
        if (c.times)
            prefs().setInt("tiaozhan_times", *c.times);
        if (c.currDate)
            prefs().setString("tiaozhan_currDate", *c.currDate);
        if (c.resetTime)
            prefs().setString("tiaozhan_resetTime", *c.resetTime);
        const PlayerModeTiaoZhan& read = reread();
        EXPECT_EQ(read.times(), c.expectTimes);
        EXPECT_EQ(read.chapterScore(), c.expectBest);
        EXPECT_EQ(read.currDate(), c.expectDate);
        // The clock is fixed at 10:00, so a difference of zero means the pause end was set to the
        // current time.
        EXPECT_EQ(read.resetTime() - at(2024, 3, 10, 10), c.expectUntilReset);
        // Corrections reach the preferences without any start or end of a run: a stored -3 reads
        // back as 0, and yesterday's 0 as 2.
        if (c.times) {
            EXPECT_EQ(prefs().getInt("tiaozhan_times"), c.expectTimes) << "what reading changed is stored";
        }
    }
}

TEST_F(PlayerModeTiaoZhanTest, AStartWritesExactlyTheFourKeys) {
    mode().DoTiaoZhanStart();
    // The best score is written although it is still 0, so the count is four and not three.
    EXPECT_EQ(prefs().pendingChanges(), 4u);
    EXPECT_EQ(prefs().getInt("tiaozhan_times"), 1);
    EXPECT_EQ(prefs().getInt("tiaozhan_chapterScore", -1), 0);
    EXPECT_EQ(prefs().getString("tiaozhan_currDate"), engine::Clock::formatLocal(at(2024, 3, 10)));
    EXPECT_EQ(prefs().getString("tiaozhan_resetTime"), engine::Clock::formatLocal(at(2024, 3, 10, 12)));
}

TEST_F(PlayerModeTiaoZhanTest, EveryFinishedRunKeepsTheDaysBestAndIsReportedToTheLabTaskBook) {
    // The book has to be started first. Without this call doing() is null, as the next test
    // asserts.
    PlayerLabTask::Start();
    ASSERT_NE(PlayerLabTask::doing(), nullptr);
    struct Step {
        int score;
        int best;
    };
    // The second run scores less than the best, so it must leave the 5 in place and still be
    // reported.
    for (const Step& s : {Step{5, 5}, Step{3, 5}, Step{9, 9}}) {
        mode().DoTiaoZhanEnd(s.score);
        EXPECT_EQ(mode().chapterScore(), s.best);
        EXPECT_EQ(prefs().getInt("tiaozhan_chapterScore"), s.best);
    }
    // The task counts runs and not new bests: the scores 5, 3 and 9 make 3.
    EXPECT_EQ(PlayerLabTask::doing()->GetAmount(PlayerLabTask::CHALLENGE), 3u);
    mode().set_chapterScore(1);
    EXPECT_EQ(prefs().getInt("tiaozhan_chapterScore"), 9) << "the setter does not save";
}

TEST_F(PlayerModeTiaoZhanTest, ARunEndsAlsoWithNoLabTaskBook) {
    // Guards the setup: no book was started, so the end of the run has to cope with a null
    // doing().
    ASSERT_EQ(PlayerLabTask::doing(), nullptr);
    mode().DoTiaoZhanEnd(4);
    EXPECT_EQ(mode().chapterScore(), 4);
}

TEST_F(PlayerModeTiaoZhanTest, TheRewardIsTheSharePassedOfEightTimesTheTankFactorInSinglePrecision) {
    struct Case {
        int score;
        uint32_t award;
        uint64_t diamonds;
    };
    // Below 20 chapters the share is weighted with 0.6, from 20 on it is not, so 19 pays 45 and 20
    // pays 80. The fraction is cut off, not rounded. Doing the sum in double would break the last
    // two rows.
    const Case cases[] = {
        {0, 10, 2},  // counted as 1: 0.6 x 1/20 x 80 = 2.4
        {-2, 10, 2}, // the same
        {1, 10, 2},
        {1, 1, 0},     // 0.24
        {10, 10, 24},  // 0.6 x 0.5 x 80
        {19, 10, 45},  // 45.6
        {20, 10, 80},  // passed: the whole reward
        {25, 10, 100}, // more than 20 chapters pays more
        // Where single precision and double precision truncate to different numbers:
        {15, 25, 90},  // float 90, double 89.99...
        {21, 15, 125}, // float 125.99999, double 126
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerModeTiaoZhan::GetAward(c.score, c.award), c.diamonds)
            << "score " << c.score << ", a = " << c.award;
}

// Each block is one process life with its own engine, so this test does without the fixture and
// clears the static state by hand.
TEST(PlayerModeTiaoZhanRestartTest, RunsPauseDayAndBestComeBackAfterARestart) {
    // The process id keeps test processes running at the same time out of each other's directory.
    // Leftovers under the same name are removed before use.
    const auto root =
        std::filesystem::temp_directory_path() / ("tankorb_mode_tiaozhan_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    const auto save = root / "save.db";

    engine::StaticState::resetAll();
    {
        engine::Engine engine{engine::EngineConfig{root}};
        // The save has to be open before the first inst(), because the model reads its keys when
        // it is built.
        ASSERT_TRUE(engine.prefs().open(save).ok);
        engine.clock().setFixed(at(2024, 3, 10, 10));
        PlayerModeTiaoZhan& mode = PlayerModeTiaoZhan::inst();
        mode.DoTiaoZhanStart();
        mode.DoTiaoZhanEnd(13);
        // Writes the changes to save.db before the engine goes out of scope. The later blocks
        // depend on this.
        ASSERT_TRUE(engine.prefs().flush());
    }
    // Clears what lives in statics, so that the next block gets its values from the save file and
    // not from memory.
    engine::StaticState::resetAll();
    {
        engine::Engine engine{engine::EngineConfig{root}};
        ASSERT_TRUE(engine.prefs().open(save).ok);
        engine.clock().setFixed(at(2024, 3, 10, 10, 30));
        PlayerModeTiaoZhan& mode = PlayerModeTiaoZhan::inst();
        milliseconds r{};
        EXPECT_EQ(mode.GetTimesInfo(r), 1);
        // The pause was stored as a point in time, 12:00, so time passed between the two lives
        // counts: at 10:30 there are 90 minutes left.
        EXPECT_EQ(r, 1h + 30min);
        EXPECT_EQ(mode.chapterScore(), 13);
        EXPECT_EQ(mode.currDate(), at(2024, 3, 10));
    }
    engine::StaticState::resetAll();
    {
        // The next day: two runs, no pause, no best yet.
        engine::Engine engine{engine::EngineConfig{root}};
        ASSERT_TRUE(engine.prefs().open(save).ok);
        // The stored day is 10 March, so building the model on the 11th already meets a new day.
        engine.clock().setFixed(at(2024, 3, 11, 9));
        PlayerModeTiaoZhan& mode = PlayerModeTiaoZhan::inst();
        milliseconds r{};
        EXPECT_EQ(mode.GetTimesInfo(r), 2);
        EXPECT_EQ(r, 0ms);
        EXPECT_EQ(mode.chapterScore(), 0);
    }
    engine::StaticState::resetAll();
    // Comes after the last engine has gone out of scope, since that engine had save.db open.
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace Tankorb

// PlayerModeEndless: runs left today, the new local day (also with the clock set back), the
// best score, reading the stored day, the keys it writes, the reward formula, and a restart
// through a save file.
#include "game/player/PlayerModeEndless.h"

#include "engine/runtime/Engine.h"
#include "engine/core/StaticState.h"
#include "engine/prefs/Preferences.h"
#include "engine/util/Clock.h"
#include "game/config/DataConfig.h"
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

// Endless rewards from 6 chapters on (so a score of 5 finds no row).
constexpr const char* kKwib = R"({
  "endless": [
    {"score": 6, "award_diamond": 10},
    {"score": 10, "award_diamond": 30},
    {"score": 20, "award_diamond": 100}
  ]
})";

// Builds a local wall-clock time. With the time left out it gives midnight, which is the form
// lastDay() is compared with.
LocalTime at(int y, unsigned m, unsigned d, int h = 0, int min = 0, int s = 0) {
    return LocalTime(date::local_days{date::year{y} / date::month{m} / date::day{d}}) +
           std::chrono::hours{h} + std::chrono::minutes{min} + std::chrono::seconds{s};
}

class PlayerModeEndlessTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto error = DataConfig::LoadConfigsFromText(kKwib, "kwib-fixture");
        ASSERT_FALSE(error) << error->message;
        // The clock is fixed before a test builds the model, because building it compares the
        // stored day with the current one. The tests count from 10 March, 10:00.
        engine().clock().setFixed(at(2024, 3, 10, 10));
    }

    engine::Preferences& prefs() { return engine().prefs(); }
    void setNow(LocalTime t) { engine().clock().setFixed(t); }
    // The model as a new process would build it from the stored keys.
    PlayerModeEndless& reread() {
        PlayerModeEndless::Destroy();
        return PlayerModeEndless::inst();
    }
    // Starts runs without asking for the number left, so a test can decide when the first query
    // takes place.
    void startRuns(int n) {
        for (int i = 0; i < n; ++i)
            PlayerModeEndless::inst().DoModeStart();
    }
};

TEST_F(PlayerModeEndlessTest, RunsLeftTodayAreSixLessTheRunsStartedAndNeverBelowZero) {
    struct Case {
        int started;
        int left;
    };
    // The seventh run (started through a video) still counts; the number stays 0.
    for (const Case& c : {Case{0, 6}, Case{1, 5}, Case{5, 1}, Case{6, 0}, Case{7, 0}, Case{9, 0}}) {
        SCOPED_TRACE(testing::Message() << c.started << " runs started");
        // The model is dropped and the storage emptied, so the count of the previous case cannot
        // leak into this one.
        PlayerModeEndless::Destroy();
        prefs().deleteAll();
        startRuns(c.started);
        // Seven started runs would give 6 - 7 = -1, which is reported as 0, while timesUsedToday()
        // still shows 7.
        EXPECT_EQ(PlayerModeEndless::inst().GetTimesLeftToday(), c.left);
        EXPECT_EQ(PlayerModeEndless::inst().timesUsedToday(), c.started);
        EXPECT_EQ(reread().GetTimesLeftToday(), c.left) << "after reading the stored count";
    }
}

TEST_F(PlayerModeEndlessTest, ANewLocalDayStartsTheCountAgainAndKeepsTheBestScore) {
    // One second before midnight, so the next time set is already the following day.
    setNow(at(2024, 3, 10, 23, 59, 59));
    startRuns(4);
    PlayerModeEndless::inst().DoModeEnd(12);
    ASSERT_EQ(PlayerModeEndless::inst().GetTimesLeftToday(), 2);

    setNow(at(2024, 3, 11)); // midnight
    PlayerModeEndless& mode = PlayerModeEndless::inst();
    // The same model object is asked across midnight. The query itself has to notice the new day,
    // with no restart to help it: 2 left becomes 6.
    EXPECT_EQ(mode.GetTimesLeftToday(), 6);
    EXPECT_EQ(mode.lastDay(), at(2024, 3, 11));
    EXPECT_EQ(mode.chapterScore(), 12);
    // A new process on the new day reads the same.
    EXPECT_EQ(reread().GetTimesLeftToday(), 6);
    EXPECT_EQ(PlayerModeEndless::inst().chapterScore(), 12);
}

TEST_F(PlayerModeEndlessTest, ARunStartedAfterMidnightWithNoQueryInBetweenCountsOnlyForTheNewDay) {
    setNow(at(2024, 3, 10, 23, 30));
    startRuns(3);
    setNow(at(2024, 3, 11, 0, 30));
    // The start has to check the day before it counts. Counting first would give 4 used runs, or
    // lose this run in the reset, instead of 1 used and 5 left.
    PlayerModeEndless::inst().DoModeStart();
    EXPECT_EQ(PlayerModeEndless::inst().GetTimesLeftToday(), 5);
    EXPECT_EQ(prefs().getInt("endless_timesUsedToday"), 1);
    EXPECT_EQ(prefs().getString("endless_lastDay"), engine::Clock::formatLocal(at(2024, 3, 11)));
}

TEST_F(PlayerModeEndlessTest, WithTheClockSetBackTheCountWaitsUntilTheStoredDayHasPassed) {
    startRuns(3); // on 10 March
    // The stored day now lies in the future. The count is not reset, so setting the clock back
    // gives no new runs.
    setNow(at(2024, 3, 9, 10));
    EXPECT_EQ(PlayerModeEndless::inst().GetTimesLeftToday(), 3);
    EXPECT_EQ(reread().GetTimesLeftToday(), 3) << "a stored day in the future is kept when read";
    EXPECT_EQ(PlayerModeEndless::inst().lastDay(), at(2024, 3, 10));
    setNow(at(2024, 3, 10, 23));
    EXPECT_EQ(PlayerModeEndless::inst().GetTimesLeftToday(), 3);
    // The first moment checked after the stored day has passed, and the full six runs are back.
    setNow(at(2024, 3, 11, 0, 0, 1));
    EXPECT_EQ(PlayerModeEndless::inst().GetTimesLeftToday(), 6);
}

TEST_F(PlayerModeEndlessTest, TheStoredDayDecidesWhetherTheStoredCountIsToday) {
    struct Case {
        const char* label;
        std::optional<std::string> lastDay; // nullopt: no key
        int timesUsed;
        LocalTime day;
    };
    // The clock stands at 10 March, 10:00. A missing, unreadable or earlier day gives a count of 0
    // and today's date. The same or a later day keeps the stored 4, and a time of day is cut off:
    // 18:00 today reads as midnight today.
    const Case cases[] = {
        {"missing", std::nullopt, 0, at(2024, 3, 10)},
        {"not a date", "yesterday", 0, at(2024, 3, 10)},
        {"empty", "", 0, at(2024, 3, 10)},
        {"a day that does not exist", "2024-02-30 00:00:00", 0, at(2024, 3, 10)},
        {"yesterday", "2024-03-09 00:00:00", 0, at(2024, 3, 10)},
        {"late yesterday", "2024-03-09 23:59:59", 0, at(2024, 3, 10)},
        {"today", "2024-03-10 00:00:00", 4, at(2024, 3, 10)},
        {"today with a time", "2024-03-10 18:00:00", 4, at(2024, 3, 10)},
        {"tomorrow (clock set back)", "2024-03-11 00:00:00", 4, at(2024, 3, 11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        prefs().deleteAll();
        prefs().setInt("endless_chapterScore", 9);
        // The same count of 4 is stored in every case, so the result depends on the stored day
        // alone.
        prefs().setInt("endless_timesUsedToday", 4);
        if (c.lastDay)
            prefs().setString("endless_lastDay", *c.lastDay);
        const PlayerModeEndless& mode = reread();
        EXPECT_EQ(mode.timesUsedToday(), c.timesUsed);
        EXPECT_EQ(mode.lastDay(), c.day);
        // The best score does not belong to a day, so it survives even an unreadable date.
        EXPECT_EQ(mode.chapterScore(), 9);
    }
}

TEST_F(PlayerModeEndlessTest, TheBestScoreOnlyRisesAndIsStoredAtOnce) {
    PlayerModeEndless& mode = PlayerModeEndless::inst();
    struct Step {
        int score;
        int best;
    };
    // Lower results follow higher ones on purpose: 5 and 0 after a best of 7 leave 7 both in
    // memory and in storage, and 8 then replaces it.
    for (const Step& s : {Step{3, 3}, Step{7, 7}, Step{5, 7}, Step{0, 7}, Step{8, 8}}) {
        mode.DoModeEnd(s.score);
        EXPECT_EQ(mode.chapterScore(), s.best) << "after a run of " << s.score;
        EXPECT_EQ(prefs().getInt("endless_chapterScore"), s.best) << "after a run of " << s.score;
    }
    // This setter also accepts a lower value, unlike DoModeEnd. Storage keeps 8 until something
    // saves the model.
    mode.set_chapterScore(2);
    EXPECT_EQ(prefs().getInt("endless_chapterScore"), 8) << "the setter does not save";
}

TEST_F(PlayerModeEndlessTest, ReadingWritesNothingAndAChangeWritesExactlyItsThreeKeys) {
    (void)PlayerModeEndless::inst();
    // Nothing is stored yet, so the model falls back to its defaults. They must stay in memory and
    // not count as changes.
    EXPECT_EQ(prefs().pendingChanges(), 0u);
    PlayerModeEndless::inst().DoModeStart();
    // One start writes the whole model, including the best score that did not change.
    EXPECT_EQ(prefs().pendingChanges(), 3u);
    EXPECT_EQ(prefs().getInt("endless_chapterScore", -1), 0);
    EXPECT_EQ(prefs().getInt("endless_timesUsedToday"), 1);
    EXPECT_EQ(prefs().getString("endless_lastDay"), engine::Clock::formatLocal(at(2024, 3, 10)));
}

TEST_F(PlayerModeEndlessTest, TheRewardIsHalfTheTankFactorPerFiveChaptersPlusTheTableBonusForANewBest) {
    struct Case {
        int score;
        bool isNewScore;
        uint32_t award;
        uint64_t diamonds;
    };
    // The base is the number of full fives times 0.5 times the factor, cut to a whole number
    // before the bonus is added. For 19 with factor 3 that is 3 x 0.5 x 3 = 4.5, so 4, and the row
    // for 10 adds 30 to give 34.
    const Case cases[] = {
        {0, true, 20, 0},    {4, true, 20, 0}, // below 5: nothing, not even the bonus
        {5, false, 20, 10},                    // 1 x 0.5 x 20
        {5, true, 20, 10},                     // below the first row: no bonus
        {6, true, 20, 20},                     // + row 6
        {9, false, 3, 1},                      // 1.5 truncated
        {10, false, 20, 20},                   // 2 x 0.5 x 20
        {10, true, 20, 50},                    // + row 10
        {14, true, 3, 33},                     // 3 + row 10
        {19, true, 3, 34},                     // 4.5 truncated + row 10
        {25, true, 2, 105},                    // 5 + row 20 (the last row at or below the score)
        {25, false, 2, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerModeEndless::GetAward(c.score, c.isNewScore, c.award), c.diamonds)
            << "score " << c.score << (c.isNewScore ? " (new best)" : "") << ", a = " << c.award;
}

// Uses three engines one after the other on one save file: the first writes, the second reads on
// the same day and the third on the next day.
TEST(PlayerModeEndlessRestartTest, CountDayAndBestScoreComeBackAfterARestart) {
    const auto root =
        std::filesystem::temp_directory_path() / ("tankorb_mode_endless_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    const auto save = root / "save.db";

    // Without this, inst() could hand back a model left by an earlier test, with counts that never
    // came from this save file.
    engine::StaticState::resetAll();
    {
        engine::Engine engine{engine::EngineConfig{root}};
        ASSERT_TRUE(engine.prefs().open(save).ok);
        // Set before the first inst() call, or the model would compare its day with the real date.
        engine.clock().setFixed(at(2024, 3, 10, 9));
        PlayerModeEndless& mode = PlayerModeEndless::inst();
        mode.DoModeStart();
        mode.DoModeStart();
        mode.DoModeEnd(11);
        // Written out while the engine is alive. The block then ends, so the next engine opens the
        // file with the first one gone.
        ASSERT_TRUE(engine.prefs().flush());
    }
    engine::StaticState::resetAll();
    {
        engine::Engine engine{engine::EngineConfig{root}};
        ASSERT_TRUE(engine.prefs().open(save).ok);
        engine.clock().setFixed(at(2024, 3, 10, 21));
        PlayerModeEndless& mode = PlayerModeEndless::inst();
        // Twelve hours later on the same day, the two runs started before the restart still count:
        // 6 - 2 = 4.
        EXPECT_EQ(mode.GetTimesLeftToday(), 4);
        EXPECT_EQ(mode.lastDay(), at(2024, 3, 10));
        EXPECT_EQ(mode.chapterScore(), 11);
    }
    engine::StaticState::resetAll();
    {
        // The next day: the count starts again, the best score stays.
        engine::Engine engine{engine::EngineConfig{root}};
        ASSERT_TRUE(engine.prefs().open(save).ok);
        engine.clock().setFixed(at(2024, 3, 11, 8));
        PlayerModeEndless& mode = PlayerModeEndless::inst();
        EXPECT_EQ(mode.GetTimesLeftToday(), 6);
        EXPECT_EQ(mode.chapterScore(), 11);
    }
    engine::StaticState::resetAll();
    // The directory is removed after the last engine has gone out of scope and no longer uses the
    // save file.
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace Tankorb

// The challenge ("TiaoZhan") mode's bookkeeping: runs of up to 20 chapters, two a day, with a
// two-hour pause after each start, and the day's best score. One instance for the process, made
// on first use of inst(); it reads its keys at once and writes them on every change, directly
// into the engine's preferences under bare keys: "tiaozhan_times", "tiaozhan_chapterScore",
// "tiaozhan_currDate" (a local date as text) and "tiaozhan_resetTime" (a local date-time as
// text). Days and times follow the device's local clock (engine::Clock).
#pragma once

#include "engine/util/Clock.h"

#include <chrono>
#include <cstdint>
#include <memory>

namespace Tankorb {

class PlayerModeTiaoZhan {
public:
    static constexpr int NEED_USER_LEVEL = 5; // user level that opens the challenge window
    static constexpr int FUHUO_LIMIT = 1;     // relives per run
    static constexpr int TIMES_MAX_PER_DAY = 2;
    static constexpr int CHAPTER_COUNT = 20; // a run with this score or more is passed
    static constexpr float FAIL_AWARD_RATE = 0.6f;
    // Pause after each start.
    static constexpr std::chrono::milliseconds RESET_SPAN = std::chrono::hours{2};

    PlayerModeTiaoZhan(const PlayerModeTiaoZhan&) = delete;
    PlayerModeTiaoZhan& operator=(const PlayerModeTiaoZhan&) = delete;
    ~PlayerModeTiaoZhan();

    // The instance; the first call makes it and reads the saved values. Needs an engine (its
    // preferences and clock). The reference stays valid until the reset between tests.
    [[nodiscard]] static PlayerModeTiaoZhan& inst();
    // Forgets the instance (the reset between tests); the next inst() reads it again.
    static void Destroy();

    // Best score of currDate(). The setter does not save.
    [[nodiscard]] int32_t chapterScore() const { return chapterScore_; }
    void set_chapterScore(int32_t value) { chapterScore_ = value; }
    // Runs left on currDate() (local midnight), and the local time at which the pause ends.
    [[nodiscard]] int32_t times() const { return times_; }
    [[nodiscard]] engine::Clock::LocalTime currDate() const { return currDate_; }
    [[nodiscard]] engine::Clock::LocalTime resetTime() const { return resetTime_; }

    // Runs left today; `timeUtilReset` gets the time until the pause ends (negative once it is
    // over). A new day gives two runs, no pause and a best score of 0; with no runs left there
    // is no pause either.
    int32_t GetTimesInfo(std::chrono::milliseconds& timeUtilReset);
    // Uses one of today's runs and starts the pause, if a run is left; saves either way.
    void DoTiaoZhanStart();
    // Records a finished run: keeps the day's best score, saves, and reports the run to the
    // lab task book ("finishChallenge" + 1).
    void DoTiaoZhanEnd(int32_t score);

    void saveData();
    // The four keys (a missing or unreadable date is today, a missing or unreadable time now),
    // then GetTimesInfo once.
    void readData();

    // Diamonds for a challenge run of `score` chapters with a tank of reward factor
    // `awardVectory`: trunc(r * (max(score, 1) / 20) * (8 * awardVectory)) in single
    // precision, r = 1 for a passed run (score >= 20) and 0.6 otherwise.
    [[nodiscard]] static uint64_t GetAward(int32_t score, uint32_t awardVectory);

private:
    PlayerModeTiaoZhan();
    // A new local day: two runs, no pause, best score 0, saved. True when it did.
    bool checkDay();

    int32_t times_ = TIMES_MAX_PER_DAY;
    int32_t chapterScore_ = 0;
    engine::Clock::LocalTime currDate_{};
    engine::Clock::LocalTime resetTime_{};

    static std::unique_ptr<PlayerModeTiaoZhan> instance;
};

} // namespace Tankorb

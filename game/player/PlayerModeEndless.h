// The endless mode's bookkeeping: runs started today and the best score ever (chapters cleared
// in one run). One instance for the process, made on first use of inst(); it reads its keys at
// once and writes them on every change, directly into the engine's preferences under bare keys:
// "endless_chapterScore", "endless_timesUsedToday", "endless_lastDay" (a local date as text).
// Days follow the device's local clock (engine::Clock), not the network time.
#pragma once

#include "engine/util/Clock.h"

#include <cstdint>
#include <memory>

namespace Tankorb {

class PlayerModeEndless {
public:
    static constexpr int NEED_USER_LEVEL = 0;   // no level gate
    static constexpr int FUHUO_LIMIT = 1;       // relives per run
    static constexpr int TIMES_MAX_PER_DAY = 6; // enforced only by the cash variant of the main screen

    PlayerModeEndless(const PlayerModeEndless&) = delete;
    PlayerModeEndless& operator=(const PlayerModeEndless&) = delete;
    ~PlayerModeEndless();

    // The instance; the first call makes it and reads the saved values. Needs an engine (its
    // preferences and clock). The reference stays valid until the reset between tests.
    [[nodiscard]] static PlayerModeEndless& inst();
    // Forgets the instance (the reset between tests); the next inst() reads it again.
    static void Destroy();

    // Best score ever. The setter does not save.
    [[nodiscard]] int32_t chapterScore() const { return chapterScore_; }
    void set_chapterScore(int32_t value) { chapterScore_ = value; }
    // Runs started on lastDay(), and that day (local midnight).
    [[nodiscard]] int32_t timesUsedToday() const { return timesUsedToday_; }
    [[nodiscard]] engine::Clock::LocalTime lastDay() const { return lastDay_; }

    // Counts a started run for today and saves.
    void DoModeStart();
    // Keeps the better of the best score and `score`, and saves.
    void DoModeEnd(int32_t score);
    // Runs left today, max(0, 6 - runs started today). A new day starts the count again
    // (in memory; the next change saves it).
    [[nodiscard]] int32_t GetTimesLeftToday();

    void saveData();
    // The best score and the count; a day that is missing, unreadable or before today means
    // no runs today.
    void readData();

    // Diamonds for an endless run of `score` chapters with a tank of reward factor
    // `awardVectory`: nothing below 5; else trunc((score / 5) * 0.5 * awardVectory), whole
    // division first, plus, for a new best score, the award_diamond of the endless table's
    // row for `score` (none below the first row). Reads the configuration tables.
    [[nodiscard]] static uint64_t GetAward(int32_t score, bool isNewScore, uint32_t awardVectory);

private:
    PlayerModeEndless();
    // A new local day: the count starts again at 0 for today. True when it did.
    bool checkDay();

    int32_t timesUsedToday_ = 0;
    engine::Clock::LocalTime lastDay_{};
    int32_t chapterScore_ = 0;

    static std::unique_ptr<PlayerModeEndless> instance;
};

} // namespace Tankorb

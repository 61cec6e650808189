// Free energy bottles for the laboratory, paid for watching a video on the task list:
// NUM_EACH_TIME bottles a time, TIMES_EVERY_DAY times a local day. A new day offers the full
// number again on its first query; a clock set back before the day of the last reward offers
// none until that day is reached again.
//
// One instance, made on first use of inst(), read at once. Bare keys in the engine's preferences
// (no "TANKORB_" prefix): "freeEnergyBottle_timesLeftToday" and "freeEnergyBottle_getDate"
// (engine::Clock::formatLocal text; a missing or unparseable text is today). Written on every
// DoGet.
#pragma once

#include "engine/util/Clock.h"

#include <memory>

namespace Tankorb {

class PlayerFreeEnergyBottle {
public:
    static constexpr int NUM_EACH_TIME = 2;
    static constexpr int TIMES_EVERY_DAY = 3;

    PlayerFreeEnergyBottle(const PlayerFreeEnergyBottle&) = delete;
    PlayerFreeEnergyBottle& operator=(const PlayerFreeEnergyBottle&) = delete;

    // The instance, made and read on first use; the reference lives until the reset between tests.
    [[nodiscard]] static PlayerFreeEnergyBottle& inst();
    // Forgets the instance; the next inst() builds and reads it again (registered with
    // engine::StaticState for the reset between tests).
    static void Destroy();

    // Rewards left on theGetDate, as last computed (GetTimesInfo brings it up to today).
    [[nodiscard]] int timesLeftToday() const { return timesLeftToday_; }
    // Local midnight of the day of the last reward.
    [[nodiscard]] engine::Clock::LocalTime theGetDate() const { return theGetDate_; }

    // Rewards left today: a day before today gives TIMES_EVERY_DAY again (the date is kept),
    // a day after today (the clock went back) gives 0, today gives what is left.
    int GetTimesInfo();
    // Takes one reward when one is left today: one time fewer, NUM_EACH_TIME bottles into
    // PlayerLab::energyBottles, theGetDate = today. Saves in every case. True when paid.
    bool DoGet();

    // Writes the times left and today's date (not theGetDate).
    void saveData();
    void readData();

private:
    PlayerFreeEnergyBottle() = default;

    int timesLeftToday_ = TIMES_EVERY_DAY;
    engine::Clock::LocalTime theGetDate_{};

    static std::unique_ptr<PlayerFreeEnergyBottle> instance;
};

} // namespace Tankorb

// The daily sign-in: once per local day the player signs in and climbs a ladder of seven days;
// the sign-in window shows the ladder and pays the day's reward. Days are local dates of the
// engine's clock, compared as text, so any change of the date (a new day, or the clock set back)
// allows a new sign-in.
//
// One instance, made on first use of inst(), read at once. Bare keys in the engine's preferences
// (no "TANKORB_" prefix): "signedDayCount" and "signedLastDay" (the local date of the last
// sign-in as "YYYY-MM-DD"). Written at every sign-in.
#pragma once

#include <memory>
#include <string>

namespace Tankorb {

class PlayerSignIn {
public:
    PlayerSignIn(const PlayerSignIn&) = delete;
    PlayerSignIn& operator=(const PlayerSignIn&) = delete;

    // The instance, made and read on first use; the reference lives until the reset between tests.
    [[nodiscard]] static PlayerSignIn& inst();
    // Forgets the instance; the next inst() builds and reads it again (registered with
    // engine::StaticState for the reset between tests).
    static void Destroy();

    // The local date of the engine's clock as stored in "signedLastDay" ("YYYY-MM-DD").
    [[nodiscard]] static std::string TodayText();

    // Whether the last sign-in was on today's date. Asked afresh each time, so a run that
    // crosses midnight sees the new day.
    [[nodiscard]] bool signedToday() const;
    // Days signed in the current ladder, 0..7. After the seventh day it reads 0 as soon as the
    // day has changed: the ladder starts again on the next sign-in day (missed days do not reset it).
    [[nodiscard]] int signedDayCount() const;

    // Signs in for today: nothing when already signed today; otherwise the count climbs by one
    // and both keys are written.
    void DoSignIn();
    // A new player starts with count 0 and not signed in. The stored keys are set back to their
    // defaults too, so that sign-in keys left in the save file cannot come back at the next start.
    void ResetForNewPlayer();

    // Writes "signedDayCount" and "signedLastDay" = today.
    void saveData();
    void readData();

private:
    PlayerSignIn() = default;

    int signedDayCount_ = 0;
    std::string signedLastDay_; // as stored; empty when never signed in

    static std::unique_ptr<PlayerSignIn> instance;
};

} // namespace Tankorb

// Turns the day while a run goes on (--days-per-hour): every `interval` seconds of unscaled game
// time it moves the engine's clock forward by 24 hours, and the network clock with it when that
// clock is detected, so that the daily rules (sign-in, free bottles, the challenge's and the
// endless mode's days) meet new days in a run of a few hours. Logs "DayTurner: today is
// YYYY-MM-DD" at each turn. Lives on an object kept across scene loads.
#pragma once

#include "engine/scene/Behaviour.h"

namespace app {

class DayTurner : public engine::Behaviour {
public:
    // `interval`: seconds of game time between two turns (> 0).
    explicit DayTurner(double interval);
    void update() override;

    [[nodiscard]] int daysTurned() const { return daysTurned_; }

private:
    double interval_;
    double nextTurn_;
    int daysTurned_ = 0;
};

} // namespace app

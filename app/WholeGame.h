// The whole game played from the main screen by the built-in player (--autoplay with no --battle
// or --run): a ScreenAutoPlayer with its menu planner on an object kept across scene loads, from
// the end of start-up until the engine stops. Everything it does stays in the save, so the next
// run on the same data goes on from there.
#pragma once

#include "game/autoplay/ScreenAutoPlayer.h"

#include <memory>
#include <nlohmann/json.hpp>

namespace app {

class WholeGame {
public:
    explicit WholeGame(unsigned long long seed);
    WholeGame(const WholeGame&) = delete;
    WholeGame& operator=(const WholeGame&) = delete;

    // Puts the player on the screen (after start-up: the main screen is up).
    void start();
    // taps, runs (battles by mode), errands, shots, touches, skills, relivesTaken, and
    // mainScreens: what was alive on the main screen after each battle, and cashPlay: what the
    // player saw and did in the cash windows (CashWindowsPlayer::Outcome).
    [[nodiscard]] nlohmann::json report() const;

private:
    unsigned long long seed_;
    std::shared_ptr<Tankorb::ScreenAutoPlayer::Outcome> played_;
};

} // namespace app

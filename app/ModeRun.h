// One run of a mode from the command line (--run normal|endless|tz), started as the main
// screen's button starts it but without the menus (no free-trial offer, no challenge window):
// normal and endless in the fortress the main screen picks for the next battle (endless counts
// its start), challenge as the challenge window starts it (one of the day's runs used, a fortress
// drawn uniformly from all fortresses; no user level asked for). The start goes through the main
// screen's MainUI_BtnStartGame::goBattleScene (the screen closes, the battle mode is set before
// the scene loads, GameCtrl::GoBattleScene), so the HUD and its windows run the run as in play.
//
// The run is over when the main scene is back up after the battle; when asked (the built-in
// player, or a headless run nobody can play), the engine stops a few frames later. Unlike the
// single-chapter battle run, everything the run changes stays in the save: the same run again
// continues from where this one left the player.
#pragma once

#include "game/autoplay/ScreenAutoPlayer.h"
#include "game/battle/BattleCtrl.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace app {

struct ModeRunOptions {
    std::string mode = "normal"; // "normal", "endless" or "tz"
    int shells = 0;              // > 0: every chapter's fire_count
    bool stopAtEnd = true;       // stop the engine once the main scene is back
    bool autoplay = false;       // the built-in player plays the run
    unsigned long long seed = 0; // the player's seed
};

class ModeRun {
public:
    // Frames run on the main scene after the run before the engine is asked to stop, so that
    // the main screen's own first steps happen.
    static constexpr int kFramesOnMain = 5;

    explicit ModeRun(ModeRunOptions options);
    ModeRun(const ModeRun&) = delete;
    ModeRun& operator=(const ModeRun&) = delete;

    // After start-up: "" when the mode and the fortress's scene exist, otherwise why not.
    [[nodiscard]] std::string validate() const;
    // Picks the fortress, counts the start as the mode's button does, sets the battle mode and
    // asks for the battle scene; the run's settings wait for the controller it makes.
    void start();

    // The main scene is back after the battle.
    [[nodiscard]] bool ended() const { return state_->ended; }
    // mode, fortress, runEnded and, with the player, what it did: taps (window/button), shots,
    // touches, skills, relivesTaken.
    [[nodiscard]] nlohmann::json report() const;

    // The battle mode of a name ("normal" -> BattleCtrl::MODE_NORMAL); -2 for an unknown one.
    [[nodiscard]] static int modeOf(const std::string& name);

    // Shared with the watcher on the kept object.
    struct State {
        bool battleStarted = false;
        bool ended = false;
        bool stopAtEnd = true;
        int framesOnMain = 0;
    };

private:
    // The fortress (battle scene id) of this run's battle.
    [[nodiscard]] int pickFortress() const;

    ModeRunOptions options_;
    std::shared_ptr<State> state_;
    std::shared_ptr<Tankorb::ScreenAutoPlayer::Outcome> played_; // with the player only
    int fortress_ = 0;
};

} // namespace app

// One battle from the command line (--battle CHAPTER): checks the choices against the
// configuration, makes them the choices of this battle (mode, tank, shell kind, robot, shell
// count), goes to the battle scene of the fortress and adds the built-in player to it; at exit it
// writes the battle's report.
#pragma once

#include "game/autoplay/BattleAutoPlayer.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class Engine;
}

namespace app {

struct BattleRunOptions {
    int chapterId = 0;
    int tankId = 0;              // 0: the player's tank
    int ammoId = 0;              // 0: the player's shell kind
    bool robot = false;          // the robot skill, with a full gauge for the first shot
    std::string mode = "normal"; // "normal", "endless" or "tz"
    int fortressId = 0;          // 0: the player's fortress, else 1
    bool autoplay = false;
    int shells = 0; // > 0 replaces the chapter's fire_count
    double checkStandSeconds = 0.0;
    unsigned long long seed = 0;
};

class BattleRun {
public:
    // Exit status of a run whose choices name nothing in the configuration.
    static constexpr int kBadChoiceStatus = 2;

    explicit BattleRun(BattleRunOptions options);
    BattleRun(const BattleRun&) = delete;
    BattleRun& operator=(const BattleRun&) = delete;

    // After start-up (the configuration is loaded): "" when every choice exists, otherwise a
    // message naming the unknown chapter, tank, shell kind or fortress.
    [[nodiscard]] std::string validate(const engine::Engine& engine) const;
    // Sets this battle's choices and asks for the battle scene; the player is added to the scene
    // once it is up. The player's own choices are put back as soon as the controller read them.
    void start();

    // The chapter was put in place (the battle really started).
    [[nodiscard]] bool started() const { return outcome_->chapterLoaded; }
    [[nodiscard]] const Tankorb::BattleAutoPlayer::Outcome& outcome() const { return *outcome_; }
    // The report members of the battle, read from the live controller and the engine.
    [[nodiscard]] nlohmann::json report(engine::Engine& engine) const;

    // "normal" -> BattleCtrl::MODE_NORMAL, "endless", "tz"; -2 for anything else.
    [[nodiscard]] static int modeOf(const std::string& name);

private:
    [[nodiscard]] int fortress() const;

    BattleRunOptions options_;
    std::shared_ptr<Tankorb::BattleAutoPlayer::Outcome> outcome_;
};

} // namespace app

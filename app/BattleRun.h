// One battle from the command line (--battle CHAPTER): checks the choices against the
// configuration, goes to the battle scene of the fortress, hands the choices of this battle (tank,
// shell kind, robot, shell count) to its controller as the run's settings and adds the built-in
// player to it; at exit it writes the battle's report. Whatever the run changes in the save (the
// one-battle choices the controller takes, the skill gauge) is put back when it ends.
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
    // Ends the run (finish()) if that was not done.
    ~BattleRun();
    BattleRun(const BattleRun&) = delete;
    BattleRun& operator=(const BattleRun&) = delete;

    // After start-up (the configuration is loaded): "" when every choice exists, otherwise a
    // message naming the unknown chapter, tank, shell kind or fortress.
    [[nodiscard]] std::string validate(const engine::Engine& engine) const;
    // Records the saved values the run may change, asks for the battle scene and, once it is up,
    // hands the run's settings to its controller and adds the player to the scene.
    void start();
    // Puts back every saved value the run changed (the player's tank, shell kind and laboratory
    // item and their one-battle grants, the fortress grant, the skill gauge) and writes them to
    // the save file. Call it after the engine stopped; later calls do nothing. False when the save
    // file could not be written.
    bool finish();

    // The chapter was put in place (the battle really started).
    [[nodiscard]] bool started() const { return outcome_->chapterLoaded; }
    [[nodiscard]] const Tankorb::BattleAutoPlayer::Outcome& outcome() const { return *outcome_; }
    // The report members of the battle, read from the live controller and the engine.
    [[nodiscard]] nlohmann::json report(engine::Engine& engine) const;

    // "normal" -> BattleCtrl::MODE_NORMAL, "endless", "tz"; -2 for anything else.
    [[nodiscard]] static int modeOf(const std::string& name);

private:
    [[nodiscard]] int fortress() const;

    // The saved values a run may change, as they were before it.
    struct SavedChoices {
        int tank = 1, tankGrant = -1;
        int ammo = 1, ammoGrant = -1;
        int lab = 1, labGrant = -1;
        int fortressGrant = -1;
        bool hadEnergy = false;
        int energy = 0;
    };
    [[nodiscard]] static SavedChoices readSaved();
    static void restore(const SavedChoices& saved);

    BattleRunOptions options_;
    std::shared_ptr<Tankorb::BattleAutoPlayer::Outcome> outcome_;
    SavedChoices saved_;
    bool running_ = false; // start() ran and finish() not yet
};

} // namespace app

// The built-in player of a battle. It plays the way a person would, only by touches (a Tapper):
// waits until the previous shot has settled, picks a goal, works out the screen pixel that sends
// the shell where it aims and touches the HUD's shooting area ("shoot") there; when the skill
// button's gauge (the "energy" image of "btnSkill", as shown) is full it taps the skill button
// first. It never taps a window: relives and results are the screen player's (ScreenAutoPlayer).
// Instead of playing it can check whether the chapter stands on its own once gravity is on (the
// chapter validator's test).
//
// One chapter (the battle run): it stops the engine a few frames after the chapter's verdict.
// A whole run: it goes on with every chapter the HUD loads and after a relive, and leaves the
// stopping to others.
//
// Added to a scene object of the battle scene once the scene is up; it finds the controller
// through BattleCtrl::inst() and the HUD's objects on the screen.
#pragma once

#include "engine/scene/Behaviour.h"
#include "game/autoplay/RackFraming.h"
#include "game/autoplay/Tapper.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Random;
} // namespace engine

namespace uikit {
class UiObject;
}

namespace Tankorb {

class BattleCtrl;

class BattleAutoPlayer : public engine::Behaviour {
public:
    struct Settings {
        // The chapter expected (the battle run's, which the HUD's sequencer loads; 0 in a whole
        // run): named in the log.
        int chapterId = 0;
        // Play the chapter; false: wait for it and watch.
        bool autoplay = true;
        // Play every chapter the HUD loads, and again after a relive.
        bool wholeRun = false;
        // The finger, shared with the screen player, who moves it; null: the player's own.
        std::shared_ptr<Tapper> finger;
        // Seeds the player's own finger.
        uint64_t seed = 0;
        // > 0: instead of playing, switch the goals' gravity on and watch that many seconds.
        double checkStandSeconds = 0.0;
        // Frames run after the verdict before the engine is asked to stop (so the events that
        // follow the verdict in the same frame are seen); < 0: never stop the engine.
        int framesAfterVerdict = 3;
        // A shot counts as settled after this many seconds even if something still moves.
        double settleTimeout = 2.0;
    };

    // What the run came to; shared with the creator, who reads it after the engine stopped.
    struct Outcome {
        bool chapterLoaded = false;
        std::string verdict = "none"; // of the last chapter: "victory", "defeat" or "none"
        int shots = 0;                // shells launched ("SHOOTED")
        int touches = 0;              // touches of the shooting area
        int skills = 0;               // skills armed by the player
        bool finished = false;        // the player asked the engine to stop
        // Why the battle could not be played ("" when it could): no controller in the scene, or
        // a chapter that did not load.
        std::string error;
        // Filled by the stand check.
        bool checkedStand = false;
        bool stands = false;
        std::vector<std::string> moved; // goals removed or moved more than kStandTolerance
        // The goals' bounds on the screen when the stand check began (at rest), if measured.
        std::optional<RackFraming::Bounds> rackBounds;
    };

    // Movement (units) beyond which a goal counts as moved in the stand check.
    static constexpr float kStandTolerance = 0.02f;
    // The stored skill energy (BattleUI::SKILL_ENERGY_KEY) at which the HUD's gauge shows full.
    static constexpr int kSkillEnergyFull = 100;
    // Game seconds the chapter may take to come before the player of one chapter gives up.
    static constexpr double kLoadTimeout = 5.0;

    // `outcome` may be null (then the player keeps its own).
    explicit BattleAutoPlayer(Settings settings, std::shared_ptr<Outcome> outcome = nullptr);
    ~BattleAutoPlayer() override;

    void awake() override;
    void update() override;
    void onDestroy() override;

    [[nodiscard]] const Settings& settings() const { return settings_; }
    [[nodiscard]] const Outcome& outcome() const { return *outcome_; }

    // The goal to aim at among `goals` (live objects; null when empty), as seen from `eye`:
    // goals that hold others up first, then the lowest, then the nearest, with a little jitter
    // drawn from `random` so that seeds play differently.
    [[nodiscard]] static engine::GameObject* ChooseGoal(const std::vector<engine::GameObject*>& goals,
                                                        glm::vec3 eye, engine::Random& random);
    // Where to strike `goal` (one of `goals`): where it meets the goal resting on it, so that one
    // shell takes both; its centre when nothing rests on it.
    [[nodiscard]] static glm::vec3 StrikePoint(const engine::GameObject& goal,
                                               const std::vector<engine::GameObject*>& goals);
    // The world point at camera depth `depth` on the line a shell from `muzzle` must follow to
    // reach `target`, lifted for the drop under `gravity` (units/s²) at launch speed `speed`.
    [[nodiscard]] static glm::vec3 AimPoint(glm::vec3 muzzle, glm::vec3 target, glm::vec3 cameraPos,
                                            glm::vec3 cameraForward, float depth, float speed, float gravity);

private:
    struct Impl;
    void reachVerdict(const char* verdict);
    // Gives up: records why and stops as after a verdict.
    void fail(std::string error);
    void finish();
    // Chooses a goal and touches the shooting area at its aim point; false when no goal is
    // left or there is no shooting area to touch.
    bool press(BattleCtrl& ctrl);
    // press(), or a pause before the next look when there was nothing to touch.
    void pressOrWait(BattleCtrl& ctrl, double now);
    // The screen pixel that sends the next shell at a chosen goal, among the goals whose pixel a
    // touch of `area` (the shooting area) reaches; nothing without such a goal.
    [[nodiscard]] std::optional<glm::vec2> aimPixel(BattleCtrl& ctrl, const uikit::UiObject& area);
    // The skill button's gauge as the HUD shows it is full.
    [[nodiscard]] bool gaugeFull() const;
    // Every shell and every goal is slow (or gone).
    [[nodiscard]] bool settled(const BattleCtrl& ctrl) const;
    void beginStandCheck();
    void endStandCheck();

    Settings settings_;
    std::shared_ptr<Outcome> outcome_;
    std::unique_ptr<Impl> impl_;
};

} // namespace Tankorb

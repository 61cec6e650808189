// A headless battle for the battle tests: a fresh engine with a physics world, the game started
// the way the program starts it (GameCtrl start-up: strings, configuration tables, player data),
// then a small battle scene with its anchors, ground and a BattleCtrl, ready to load chapters
// written by the test and to fire at world points.
//
// The asset root is a temporary folder that links the source tree's assets (real shell, tank and
// sound files), so a test can add chapter templates, effects or scenes of its own beside them:
//
//   addChapter(901, 4, 1, chapterTemplate({goalNode("g1", "kwib_goal_wood", {0.1f, 0.1f, 0.1f}, {0, 0.05f,
//   0})})); BattleCtrl& ctrl = startBattle(); loadChapter(901); fireAt(goalWorldPosition); stepPhysics(50);
//
// Every battle event is recorded in `events` ("CHAPTER_LOADED", "ENERGY_GET:36", ...).
#pragma once

#include "support/PhysicsContext.h"

#include <functional>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Tankorb {
class BattleCtrl;
class BattleChapter;
} // namespace Tankorb

namespace testsupport {

class BattleFixture : public PhysicsContext {
public:
    // A chapter template: a root named "chapter" holding `children`.
    [[nodiscard]] static nlohmann::json chapterTemplate(const std::vector<nlohmann::json>& children);
    // A goal: a box of `size` at local `position`, with a collider, a mesh and a rigid body of
    // `mass` (none when mass <= 0) without gravity, as chapter templates hold them before the
    // first shot.
    [[nodiscard]] static nlohmann::json goalNode(const std::string& name, const std::string& tag,
                                                 glm::vec3 size, glm::vec3 position, float mass = 1.0f,
                                                 bool useGravity = false);
    // A static platform (collider, no rigid body, tag "Untagged").
    [[nodiscard]] static nlohmann::json platformNode(const std::string& name, glm::vec3 size,
                                                     glm::vec3 position);

protected:
    BattleFixture();
    void SetUp() override;
    void TearDown() override;

    // --- content (chapter rows must be added before the game starts) ---
    // Adds (or replaces) a row of the chapter table and writes the chapter's template.
    void addChapter(int id, int fireCount, int instancePosition, const nlohmann::json& tmpl);
    // Writes a file under the asset root, replacing a linked source file of that path.
    std::filesystem::path writeAsset(std::string_view relativePath, std::string_view contents);
    // Removes a file (or the link to a source file) from the asset root: a missing asset.
    void removeAsset(std::string_view relativePath);
    // A battle effect template under "tankorb/effects_battle/" (an empty node by default, so
    // tests can count instances by name).
    void writeBattleEffect(const std::string& name, const nlohmann::json& tmpl = nlohmann::json());

    // Changes the configuration text before the game starts (set it before startGame()): rows of
    // tanks, endless steps, ... that a test needs.
    std::function<void(nlohmann::json& kwib)> editConfig;

    // --- the game and the battle ---
    // GameCtrl start-up (once): configuration text written with the added chapter rows, no
    // network time requests. startBattle() calls it.
    void startGame();
    // Sets BattleCtrl::mode, loads the fixture's battle scene (written under "scenes/") whose
    // BattleCtrl takes `ctrlProps` as its JSON properties, and returns the live controller.
    Tankorb::BattleCtrl& startBattle(int mode = 0,
                                     const nlohmann::json& ctrlProps = nlohmann::json::object());
    // The same with a scene of the asset root ("Tankorb_Battle1"); a BattleCtrl object is added
    // when the scene has none.
    Tankorb::BattleCtrl& startBattleScene(const std::string& sceneName, int mode = 0);
    [[nodiscard]] Tankorb::BattleCtrl& ctrl();
    // LoadChapter(id, subLevel), then frames until the chapter object is in place (asserts).
    engine::GameObject& loadChapter(int chapterId, int subLevel = 1);
    // The chapter object under the rack, or null.
    [[nodiscard]] engine::GameObject* chapterObject();
    // A piece made live under the chapter object (or the rack when none), from goalNode(); a
    // "kwib_goal..." tag makes it a goal (it gets its BattleGoal).
    engine::GameObject& placeGoal(const std::string& name, const std::string& tag, glm::vec3 size,
                                  glm::vec3 localPosition, float mass = 1.0f);

    // --- playing ---
    // The screen point (pixels) of a world point through the main camera.
    [[nodiscard]] glm::vec2 screenPointOf(glm::vec3 world);
    // Moves the pointer to the screen point of `world`, runs a frame so the input takes effect,
    // and calls Shoot with that point.
    void fireAt(glm::vec3 world);
    // Runs frames until `n` more physics steps have run.
    void stepPhysics(int n);
    // Runs frames until `done` holds or `maxSeconds` of game time pass; returns whether it held.
    bool runUntil(const std::function<bool()>& done, double maxSeconds = 10.0);
    // Starts a laboratory task book so that the lab-task counters count.
    void startLabBook();
    // The counter of the active lab-task book (0 without a book).
    [[nodiscard]] unsigned long long labCount(std::string_view key) const;

    // The battle events dispatched since the battle started (ENERGY_GET with ":" + its payload).
    std::vector<std::string> events;
    // The events since the last call, then forgets them.
    std::vector<std::string> takeEvents();
    [[nodiscard]] int eventCount(std::string_view name) const;

    // Names of the battle events recorded.
    static const std::vector<std::string>& battleEventNames();

private:
    void linkSourceAssets();
    void writeConfig();
    void subscribeEvents();
    void unsubscribeEvents();

    struct ChapterRow {
        int id, fireCount, instancePosition;
    };
    std::vector<ChapterRow> chapterRows_;
    bool gameStarted_ = false;
    bool subscribed_ = false;
};

} // namespace testsupport

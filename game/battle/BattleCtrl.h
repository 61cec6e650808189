// The controller of a battle scene. Each battle scene carries one object with this behaviour: at
// creation it finds the scene's anchors, builds the player's tank and preloads shells, sounds and
// effects; then it loads the chapters the HUD asks for, fires the player's shells and carries out
// explosions, glass breaking and same-kind clearing on their behalf, and turns the chapter
// watcher's verdicts into events ("CHAPTER_VICTORY", "CHAPTER_CLEAR", "CHAPTER_FAIL", ...). It
// never decides which chapter or window comes next: the HUD does, listening to those events.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/task/TaskScheduler.h"

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Template;
} // namespace engine

namespace Tankorb {

class BattleCtrl : public engine::Behaviour {
public:
    static constexpr int MODE_NONE = -1;
    static constexpr int MODE_NORMAL = 0;
    static constexpr int MODE_ENDLESS = 1;
    static constexpr int MODE_TIAOZHAN = 2;
    static constexpr int AMMO_COUNT_FUHUO = 5;

    // Set by the main screen just before the battle scene loads; survives scene changes.
    static inline int mode = MODE_NONE;
    // Set by the result windows when the run counts as passed; the main screen clears it.
    static inline bool modePassed = false;
    // A developer test switch: a tank id > 0 replaces the player's tank in the next battles.
    static inline int forceTankId = 0;

    // The choices of one run that whoever starts the battle hands to its controller (the command
    // line's battle run, the chapter validator). A member left at its default keeps what the
    // player chose.
    struct RunSettings {
        int tankId = 0;     // > 0: this tank instead of the player's
        int ammoId = 0;     // > 0: this ordinary shell kind instead of the player's
        bool robot = false; // the robot skill instead of the laboratory's choice
        // > 0: replaces the chapter's `fire_count` when a chapter loads (the new-player bonus
        // and the cash multiplier still apply).
        int fireCount = 0;
    };
    // A developer switch of the command line's runs: the choices every battle created from now on
    // applies as its run settings when it is created (before the HUD asks for the first
    // chapter). Left at its defaults it changes nothing.
    static RunSettings forcedRunSettings;
    // The live controller, or null outside a battle scene.
    [[nodiscard]] static BattleCtrl* inst();

    BattleCtrl();
    ~BattleCtrl() override;

    // Tuning fields; a scene may override them in the behaviour's JSON (same names).
    float gravity = 2.0f;
    std::array<glm::vec3, 3> chapterPositions{glm::vec3(0, -0.3f, 3), glm::vec3(0, -0.3f, 5),
                                              glm::vec3(0, -0.3f, 8)};
    std::array<glm::vec3, 3> boundScales{glm::vec3(0.2f, 0.2f, 0.2f), glm::vec3(0.2f, 0.2f, 0.25f),
                                         glm::vec3(0.2f, 0.2f, 0.3f)};
    float shootVelocity = 25.0f;
    float shootVelocitySkill = 3.0f;
    float ammoScaleSkill = 5.0f;
    float checkSuccWait = 1.0f;
    float durationDisappear = 2.0f;
    float durationInHole = 2.0f;
    float turnSpeedInHole = 360.0f;
    float bombExplosionForce = 1400.0f;
    float bombExplosionRaduis = 0.5f;
    float ammo2ExplosionForce = 500.0f;
    float ammo2ExplosionRaduis = 0.25f;
    float ammo3Raduis = 0.2f;
    float ammo4TurnSpeed = 540.0f;
    float ammo5Raduis = 0.5f;
    float ammo5ClearTime = 0.5f;
    float ammo5ClearDuration = 0.5f;

    void load(const nlohmann::json& props, engine::JsonReader& in, const std::string& at) override;
    void awake() override;
    void onDestroy() override;

    // Makes `settings` the choices of this run, over what set-up took from the player; call it
    // before the first LoadChapter. A tank other than the one set-up loaded is loaded instead.
    void ApplyRunSettings(const RunSettings& settings);
    [[nodiscard]] const RunSettings& runSettings() const { return runSettings_; }

    // Replaces the current chapter by `chapterId` as sub-level `subLevel` (1-based).
    void LoadChapter(int chapterId, int subLevel);
    // Fires one shell toward the touched screen point (pixels, origin bottom left).
    void Shoot(glm::vec2 pos);
    // Arms the run's skill for the next shot; `isAd`: a rewarded video paid for it.
    void UseSkill(bool isAd);
    // Relive after a failure: five more shells, shooting enabled, the chapter judged again.
    void FuHuo();
    void doChapterSucc();
    void onChapterFail();
    // Removes every shell and the chapter object at the end of a run.
    void onChapterFinished();
    void ClearUsingSkill();
    void onRobotPrepared();

    // Services for the shells.
    void doExplosion(glm::vec3 explosionPos, float explosionForce, float radius,
                     engine::GameObject* startBomb);
    void doBombExplosion(engine::GameObject& obj);
    void doGlassBreak(engine::GameObject& obj);
    void doClearGoals(const std::vector<engine::GameObject*>& objs, glm::vec3 center);
    // Destroys (at the end of the frame) every node tagged "kwib_kqq" under `trans`, depth first.
    void clearKQQ(engine::GameObject& trans);
    // The object has a rigid body whose speed is below 0.5.
    [[nodiscard]] static bool isLittleVelocity(const engine::GameObject& obj);
    [[nodiscard]] static bool CanBreakGlass(const engine::GameObject& ammo);

    // Read-only state for the HUD, the windows and the autoplayer.
    [[nodiscard]] int levelId() const;
    [[nodiscard]] int subLevelId() const { return subLevelId_; }
    [[nodiscard]] int chapterId() const { return chapterId_; }
    [[nodiscard]] int ammoTotal() const { return ammoTotal_; }
    [[nodiscard]] int ammoCount() const { return ammoCount_; }
    [[nodiscard]] bool canShoot() const { return canShoot_; }
    void set_canShoot(bool value) { canShoot_ = value; }
    [[nodiscard]] bool isUseSkill() const { return isUseSkill_; }
    [[nodiscard]] bool isUsingRobot() const { return isUsingRobot_; }
    [[nodiscard]] int skillAmmoId() const { return skillAmmoId_; }
    [[nodiscard]] int reliveCount() const { return reliveCount_; }
    [[nodiscard]] int useSkillCount() const { return useSkillCount_; }
    [[nodiscard]] int usingTankId() const { return usingTankId_; }
    [[nodiscard]] int usingAmmoId() const { return usingAmmoId_; }
    // The shell kind of the next ordinary shots (the tutorial's trial card lends one).
    void set_usingAmmoId(int id) { usingAmmoId_ = id; }
    [[nodiscard]] int distIndex() const { return distIndex_; }
    [[nodiscard]] float shootDistance() const;
    // The screen point (pixels, origin bottom left) of the last shot that was fired: where the
    // shells aim, and the robot skill lands.
    [[nodiscard]] glm::vec2 shotPoint() const { return shotPoint_; }

    // Anchors found at set-up (null when the scene lacks them).
    [[nodiscard]] engine::GameObject* env() const { return env_; }
    [[nodiscard]] engine::GameObject* transTankPlayer() const { return transTankPlayer_; }
    [[nodiscard]] engine::GameObject* transTank() const { return transTank_; }
    [[nodiscard]] engine::GameObject* transPaodan() const { return transPaodan_; }
    [[nodiscard]] engine::GameObject* transJiazi() const { return transJiazi_; }
    [[nodiscard]] engine::GameObject* transBounds() const { return transBounds_; }

private:
    void loadEnvironment();
    void loadTank();
    void preload();
    void onChapterPrefab(int token, const std::shared_ptr<const engine::Template>& tmpl);
    void onAmmoPrefab(int kind, int token, glm::vec2 pos, const std::shared_ptr<const engine::Template>& tmpl);
    void finishExplosion(glm::vec3 explosionPos, float explosionForce, float radius,
                         const std::vector<engine::ObjectHandle<engine::GameObject>>& bombs,
                         const std::vector<engine::ObjectHandle<engine::GameObject>>& goals,
                         engine::ObjectHandle<engine::GameObject> startBomb,
                         const std::shared_ptr<const engine::Template>& effect);
    void gatherExplosion(glm::vec3 center, float radius);
    engine::Task clearedReport();
    engine::Task robotPreparedAfter(double seconds);
    [[nodiscard]] bool skillShellAlive() const;
    [[nodiscard]] glm::vec3 muzzlePosition() const;
    void setWorldGravity() const;
    static void clearChildren(engine::GameObject* parent);

    RunSettings runSettings_;
    engine::TaskHandle clearedTask_; // the pending cleared report
    // Grows with every LoadChapter, so that a chapter or shell template answering after a newer
    // load is dropped.
    int chapterLoadToken_ = 0;
    // Grows with every tank load, so that a tank template answering after a newer one is dropped.
    int tankLoadToken_ = 0;
    // Glass goals whose effect is being loaded: each breaks once.
    std::vector<engine::ObjectHandle<engine::GameObject>> glassBreaking_;
    int subLevelId_ = 0;
    int chapterId_ = 0;
    int ammoTotal_ = 0;
    int ammoCount_ = 0;
    bool canShoot_ = false;
    bool isUseSkill_ = false;
    bool isUsingRobot_ = false;
    int skillAmmoId_ = 10;
    int reliveCount_ = 0;
    int useSkillCount_ = 0;
    int usingTankId_ = 1;
    int usingAmmoId_ = 1;
    int distIndex_ = 0;
    glm::vec2 shotPoint_{0.0f};
    engine::GameObject* env_ = nullptr;
    engine::GameObject* transTankPlayer_ = nullptr;
    engine::GameObject* transTank_ = nullptr;
    engine::GameObject* transPaodan_ = nullptr;
    engine::GameObject* transJiazi_ = nullptr;
    engine::GameObject* transBounds_ = nullptr;
    std::vector<engine::GameObject*> expBombs;
    std::vector<engine::GameObject*> expGoals;
};

} // namespace Tankorb

/*
 * Plays one chosen chapter as a battle and reports how it went. The options flow from validate(),
 * which looks them up in the configuration, to start(), which uses them unchecked and hands them
 * on through static settings and a scene callback. The built-in player and this object share
 * outcome_, which report() reads along with the live controller. The saved choices are copied into
 * saved_ before the run touches them, and finish() or the destructor puts them back once.
 */
#include "app/BattleRun.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleGoal.h"
#include "game/battle_ui/BattleUI.h"
#include "game/battle_ui/BattleUI_ChapterInfo.h"
#include "game/battle_ui/BattleUI_Guide.h"
#include "game/menus/MainUI.h"
#include "game/config/DataConfig.h"
#include "game/core/GameCtrl.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLab.h"
#include "game/player/PlayerLvCheng.h"
#include "game/player/PlayerPaoDan.h"
#include "game/store/PlayerPrefs.h"

#include <cstdint>
#include <filesystem>
#include <fmt/format.h>
#include <utility>

namespace app {
namespace {

// FNV-1a over the bytes of every live object's name and world placement, in creation order: two
// runs that simulated the same thing give the same value.
std::string stateHash(const engine::Scene& scene) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            h ^= bytes[i];
            h *= 1099511628211ull;
        }
    };
    for (const engine::GameObject* o : scene.objects()) {
        mix(o->name().data(), o->name().size());
        const engine::Transform& t = o->transform();
        const glm::vec3 p = t.position();
        const glm::quat q = t.rotation();
        const glm::vec3 s = t.lossyScale();
        // Ten floats in one array give mix() contiguous bytes without padding. The bits are
        // hashed, not the values, so 0.0 and -0.0 give different hashes.
        const float values[] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z, s.x, s.y, s.z};
        mix(values, sizeof values);
    }
    // Sixteen hex digits with leading zeros; as text, the value keeps all 64 bits even for a JSON
    // reader that holds numbers as doubles.
    return fmt::format("{:016x}", h);
}

} // namespace

using Tankorb::BattleAutoPlayer;
using Tankorb::BattleCtrl;

// The outcome is allocated here and not in start(), so started(), outcome() and report() can
// dereference it even when no battle was asked for.
BattleRun::BattleRun(BattleRunOptions options)
    : options_(std::move(options)), outcome_(std::make_shared<BattleAutoPlayer::Outcome>()) {}

int BattleRun::modeOf(const std::string& name) {
    if (name == "normal")
        return BattleCtrl::MODE_NORMAL;
    if (name == "endless")
        return BattleCtrl::MODE_ENDLESS;
    if (name == "tz")
        return BattleCtrl::MODE_TIAOZHAN;
    // Marks an unknown name. validate() turns it into a message, while start() would store it as
    // the mode, so validation has to come first.
    return -2;
}

// An option above 0 wins as it stands. Otherwise the player's fortress is taken if the
// configuration has it, else 1: with option 0 and a saved id of 3, the result is 3 when fortress 3
// is configured and 1 when it is not.
int BattleRun::fortress() const {
    if (options_.fortressId > 0)
        return options_.fortressId;
    int owned = Tankorb::PlayerLvCheng::inst().usingId();
    return Tankorb::DataConfig::GetLvCheng(owned) ? owned : 1;
}

std::string BattleRun::validate(const engine::Engine& engine) const {
    using Tankorb::DataConfig;
    if (modeOf(options_.mode) == -2)
        return fmt::format("unknown battle mode \"{}\" (normal, endless or tz)", options_.mode);
    // Unlike the tank and the shell kind, the chapter has no "0 means the player's" case, so 0 is
    // looked up like any other id.
    if (!DataConfig::GetChapter(options_.chapterId))
        return fmt::format("unknown chapter id {}: the configuration has no such chapter",
                           options_.chapterId);
    if (options_.tankId != 0 && !DataConfig::GetTank(options_.tankId))
        return fmt::format("unknown tank {}: the configuration has no such tank", options_.tankId);
    if (options_.ammoId != 0 && !DataConfig::GetPaoDan(options_.ammoId))
        return fmt::format("unknown shell kind {}: the configuration has no such ammunition",
                           options_.ammoId);
    // The resolved fortress is checked, not the raw option, so a player's own fortress without a
    // scene file is refused too.
    const int f = fortress();
    const std::string sceneName = fmt::format("Tankorb_Battle{}", f);
    // With an error code, exists() returns false on a file system error instead of throwing, and
    // the fortress is then refused.
    std::error_code ec;
    if (!DataConfig::GetLvCheng(f) ||
        !std::filesystem::exists(
            engine.config().assetRoot / (engine::SceneManager::scenePath(sceneName) + ".json"), ec))
        return fmt::format("unknown fortress {}: no such fortress or no scene {}", f, sceneName);
    return {};
}

BattleRun::~BattleRun() {
    // The result of the save is dropped here; a caller that needs to know whether it worked has to
    // call finish() itself.
    finish();
}

BattleRun::SavedChoices BattleRun::readSaved() {
    SavedChoices saved;
    const Tankorb::PlayerData& player = Tankorb::PlayerData::me();
    saved.tank = player.usingTankId();
    saved.tankGrant = player.usingTankId_AD;
    const Tankorb::PlayerPaoDan& paoDan = Tankorb::PlayerPaoDan::inst();
    saved.ammo = paoDan.usingPaoDanId();
    saved.ammoGrant = paoDan.usingPaoDanId_AD();
    const Tankorb::PlayerLab& lab = Tankorb::PlayerLab::inst();
    saved.lab = lab.usingId();
    saved.labGrant = lab.usingId_AD();
    saved.fortressGrant = Tankorb::PlayerLvCheng::inst().usingId_AD();
    // Whether the key exists is kept apart from its value, because a missing key also reads 0.
    // restore() then deletes the key instead of leaving a stored 0 behind.
    saved.hadEnergy = Tankorb::PlayerPrefs::HasKey(Tankorb::BattleUI::SKILL_ENERGY_KEY);
    saved.energy = Tankorb::PlayerPrefs::GetInt(Tankorb::BattleUI::SKILL_ENERGY_KEY, 0);
    return saved;
}

void BattleRun::restore(const SavedChoices& saved) {
    Tankorb::PlayerData& player = Tankorb::PlayerData::me();
    player.set_usingTankId(saved.tank);
    player.usingTankId_AD = saved.tankGrant;
    // Comes after both tank fields are back, so that the save sees the restored pair.
    player.SavePlayerTanks();
    Tankorb::PlayerPaoDan& paoDan = Tankorb::PlayerPaoDan::inst();
    paoDan.set_usingPaoDanId(saved.ammo);
    paoDan.set_usingPaoDanId_AD(saved.ammoGrant);
    Tankorb::PlayerLab& lab = Tankorb::PlayerLab::inst();
    lab.set_usingId(saved.lab);
    lab.set_usingId_AD(saved.labGrant); // saves the laboratory's keys, the item in use among them
    Tankorb::PlayerLvCheng::inst().set_usingId_AD(saved.fortressGrant);
    if (saved.hadEnergy)
        Tankorb::PlayerPrefs::SetInt(Tankorb::BattleUI::SKILL_ENERGY_KEY, saved.energy);
    else
        Tankorb::PlayerPrefs::DeleteKey(Tankorb::BattleUI::SKILL_ENERGY_KEY);
}

void BattleRun::start() {
    BattleCtrl::mode = modeOf(options_.mode);
    // The HUD's sequencer of the mode loads this chapter in place of the run's own.
    Tankorb::BattleUI_ChapterInfo::forceChapterId = options_.chapterId;
    // The snapshot has to precede the gauge change below and the battle itself, or finish() would
    // put back the run's own values. From running_ on, finish() has something to undo.
    saved_ = readSaved();
    running_ = true;
    // One chapter as it stands: no tutorial step over it.
    Tankorb::BattleUI_Guide::stepsEnabled = false;
    // The robot comes with a full gauge, so that the player's first shot is the robot.
    if (options_.robot)
        Tankorb::PlayerPrefs::SetInt(Tankorb::BattleUI::SKILL_ENERGY_KEY, BattleAutoPlayer::kSkillEnergyFull);

    BattleCtrl::RunSettings run;
    run.tankId = options_.tankId;
    run.ammoId = options_.ammoId;
    run.robot = options_.robot;
    run.fireCount = options_.shells;
    BattleAutoPlayer::Settings settings;
    settings.chapterId = options_.chapterId;
    settings.seed = options_.seed;
    settings.autoplay = options_.autoplay;
    settings.checkStandSeconds = options_.checkStandSeconds;
    // Taken by the controller when it is made, before the HUD loads the chapter.
    BattleCtrl::forcedRunSettings = run;
    // The callback captures copies of the settings and of the shared pointer, not this object, so
    // the outcome stays alive for as long as the player in the scene holds it.
    auto outcome = outcome_;
    // Straight from the main screen into the battle, as its start button does: the screen closes
    // first, so that none of its own windows (the day's sign-in) opens over the battle.
    Tankorb::MainUI::Close();
    Tankorb::GameCtrl::GoBattleScene(fortress(), [settings, outcome] {
        // The scene is fetched when the callback runs, so the player is added to the scene current
        // then and not to the one start() was called from.
        engine::Scene& scene = engine::Engine::get().scene();
        scene.createObject("BattleAutoPlayer").addBehaviour<BattleAutoPlayer>(settings, outcome);
    });
}

bool BattleRun::finish() {
    // Also true for a run that never started. Only the call that does the restoring can return
    // false.
    if (!running_)
        return true;
    running_ = false;
    restore(saved_);
    return Tankorb::PlayerData::me().SaveAllPlayerData();
}

nlohmann::json BattleRun::report(engine::Engine& engine) const {
    // May be null when no controller is alive; the report then falls back to the options, where a
    // tank or ammo of 0 still means the player's own.
    const BattleCtrl* ctrl = BattleCtrl::inst();
    const Tankorb::DOChapter* chapter = Tankorb::DataConfig::GetChapter(options_.chapterId);
    int goalsLeft = 0;
    // The list can still hold goals whose object is already destroyed; those are not counted as
    // left.
    for (Tankorb::BattleGoal* goal : Tankorb::BattleGoal::liveGoals())
        goalsLeft += goal->gameObject().isDestroyed() ? 0 : 1;
    const engine::PhysicsWorld* world = engine::PhysicsWorld::current();

    // fireCount repeats the choice of the run: shells 5 gives 5, shells 0 gives the chapter's
    // fire_count, and 0 if the chapter is unknown.
    nlohmann::json report = {
        {"chapter", options_.chapterId},
        {"verdict", outcome_->verdict},
        {"shots", outcome_->shots},
        {"relives", ctrl ? ctrl->reliveCount() : 0},
        {"goalsLeft", goalsLeft},
        {"physicsSteps", world ? world->stepCount() : 0},
        {"seed", options_.seed},
        {"tank", ctrl ? ctrl->usingTankId() : options_.tankId},
        {"ammo", ctrl ? ctrl->usingAmmoId() : options_.ammoId},
        {"robot", ctrl ? ctrl->isUsingRobot() : options_.robot},
        {"mode", options_.mode},
        {"fortress", fortress()},
        {"skills", outcome_->skills},
        {"fireCount", options_.shells > 0 ? options_.shells : (chapter ? chapter->fire_count : 0)},
        {"ammoTotal", ctrl ? ctrl->ammoTotal() : 0},
        {"stateHash", stateHash(engine.scene())},
    };
    // These members appear only when the stand check ran, so their absence differs from a result
    // of zero.
    if (outcome_->checkedStand) {
        report["stands"] = outcome_->stands;
        report["moved"] = outcome_->moved;
        if (const auto& b = outcome_->rackBounds)
            report["rackBounds"] = {{"left", b->left}, {"top", b->top}, {"right", b->right}, {"bottom", b->bottom}};
    }
    return report;
}

} // namespace app

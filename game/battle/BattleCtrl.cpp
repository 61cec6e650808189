/*
 * Runs a battle from set-up to verdict. On waking it picks the tank, shell and skill, finds the
 * scene's anchors and starts the preloads; LoadChapter then sets the shell count and asks for the
 * chapter. Templates arrive through callbacks, so most actions are split in two: a request, and a
 * second half that first checks that the controller, and often the chapter or tank asked for, is
 * still the current one. Shots, explosions and glass breaks share that pattern. Results leave as
 * events, which other code listens to.
 */
#include "game/battle/BattleCtrl.h"

#include "engine/util/JsonReader.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/analytics/GameTJ.h"
#include "game/battle/BattleAmmo.h"
#include "game/battle/BattleChapter.h"
#include "game/battle/BattleDisappear.h"
#include "game/battle/BattleGoalInAmmo5Clear.h"
#include "game/battle/BattleGround.h"
#include "game/battle/BattleTank.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/cash/PlayerCashTask.h"
#include "game/config/DataConfig.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLab.h"
#include "game/player/PlayerLabTask.h"
#include "game/player/PlayerLvCheng.h"
#include "game/player/PlayerPaoDan.h"

#include <algorithm>
#include <any>
#include <limits>
#include <stdexcept>
#include <string>

namespace Tankorb {
namespace {

// Set by awake and cleared on destruction, so it is null outside that span and callers of inst()
// must check for it.
BattleCtrl* liveCtrl = nullptr;

// Puts the process-wide values back whenever StaticState runs its resets. A new static of
// BattleCtrl that must not carry over belongs in this lambda too.
engine::StaticState::Registrar resetCtrl{[] {
    liveCtrl = nullptr;
    BattleCtrl::mode = BattleCtrl::MODE_NONE;
    BattleCtrl::modePassed = false;
    BattleCtrl::forceTankId = 0;
}};

using Handle = engine::ObjectHandle<engine::GameObject>;

void dispatch(std::string_view name, const std::any& payload = {}) {
    EventManager::GetInstance().DispatchEvent(name, payload);
}

// The loader of templates and clips; a battle without the application controller gets none.
GameCtrl* loader() {
    GameCtrl* ctrl = GameCtrl::inst();
    if (ctrl == nullptr)
        engine::log("BattleCtrl: no GameCtrl to load resources with");
    return ctrl;
}

// A member of three [x, y, z]; a malformed one is reported and leaves `out` as it was.
void readVec3Triple(engine::JsonReader& in, const nlohmann::json& props, const char* key,
                    const std::string& at, std::array<glm::vec3, 3>& out) {
    // An absent key is accepted silently and keeps the present values; only a member that is there
    // but has the wrong shape is reported.
    auto it = props.find(key);
    if (it == props.end())
        return;
    const std::string pointer = engine::JsonReader::child(at, key);
    if (!it->is_array() || it->size() != 3) {
        in.error(pointer, "expected a list of three [x, y, z]");
        return;
    }
    // Reading goes into a copy, so when the third entry is bad the two good ones before it are
    // dropped with it and `out` never holds a mix.
    std::array<glm::vec3, 3> read = out;
    for (size_t i = 0; i < 3; ++i) {
        auto v = in.vec3((*it)[i], engine::JsonReader::child(pointer, i));
        if (!v)
            return;
        read[i] = *v;
    }
    out = read;
}

// Places `obj` at zero local position with the given rotation (Euler degrees) and unit scale.
void resetLocal(engine::GameObject& obj, glm::vec3 euler = glm::vec3(0.0f)) {
    obj.transform().setLocalPosition(glm::vec3(0.0f));
    obj.transform().setLocalEulerAngles(euler);
    obj.transform().setLocalScale(glm::vec3(1.0f));
}

// The physics parts of a freshly made tree ("rigidbody", "colliders") become behaviours now, so
// that the code right after may use them (the world would otherwise read them at its next step).
void importPhysics() {
    if (engine::PhysicsWorld* world = engine::PhysicsWorld::current())
        world->sync();
}

// ammoTotal x numerator / denominator, rounded to the nearest integer with halves to even; exact
// in integers, so that a half such as 55 x 1.1 = 60.5 is not pushed up by binary rounding.
int multiplyRoundHalfEven(int total, int numerator, int denominator) {
    // Widened before the product so that a large total cannot overflow int. The remainder test
    // expects a total of zero or more: 5 x 13 / 10 gives n = 65, q = 6, r = 5, an exact half, and
    // the even 6 stays; 15 x 13 / 10 gives q = 19, r = 5, and the odd 19 goes up to 20.
    const long long n = static_cast<long long>(total) * numerator;
    long long q = n / denominator;
    const long long r = n % denominator;
    if (2 * r > denominator || (2 * r == denominator && (q % 2) != 0))
        ++q;
    return static_cast<int>(q);
}

// The preloading chains: each asks for one item and the next when it has arrived.
// The fire sounds of the five shell kinds come first, then these.
constexpr std::string_view kPreloadSounds[] = {
    AssetNames::SOUND_GLASS_BREAK, AssetNames::SOUND_KNOCK_STONE,     AssetNames::SOUND_KNOCK_WOOD,
    AssetNames::SOUND_EXPLOSION,   AssetNames::SOUND_AMMO2_EXPLOSION, AssetNames::SOUND_AMMO5_DISAPPEARANCE};
// Must agree with the shell kinds that have a fire sound: indices below it map to FireSound(index
// + 1), and the rest are looked up in kPreloadSounds after subtracting it.
constexpr size_t kPreloadFireSounds = 5;
constexpr std::string_view kPreloadEffects[] = {
    AssetNames::EFFECT_AMMO2_EXPLOSION, AssetNames::EFFECT_AMMO5_DIS, AssetNames::EFFECT_AMMO5_DIS_CONE,
    AssetNames::EFFECT_BOMB_EXPLOSION, AssetNames::EFFECT_GLASS_BREAK};

// Walks kinds 1 to 5 and then stops. The arriving template is ignored, so an empty one does not
// end the chain, and nothing here refers to the BattleCtrl that started it. The controller is
// looked up afresh at each link because it may have gone since the last one.
void preloadAmmo(int kind) {
    GameCtrl* gc = GameCtrl::inst();
    if (kind > 5 || gc == nullptr)
        return;
    gc->GetAmmoPrefab(kind, [kind](const TemplatePtr&) { preloadAmmo(kind + 1); });
}

// One index runs over two lists: 0 to 4 are the fire sounds of kinds 1 to 5, and 5 to 10 are the
// six entries of kPreloadSounds. Index 5, for example, gives kPreloadSounds[0].
void preloadSound(size_t index) {
    GameCtrl* gc = GameCtrl::inst();
    if (index >= kPreloadFireSounds + std::size(kPreloadSounds) || gc == nullptr)
        return;
    const std::string name = index < kPreloadFireSounds
                                 ? AssetNames::FireSound(static_cast<int>(index) + 1)
                                 : std::string(kPreloadSounds[index - kPreloadFireSounds]);
    gc->GetAudioClip(name, [index](const ClipPtr&) { preloadSound(index + 1); });
}

void preloadEffect(size_t index) {
    GameCtrl* gc = GameCtrl::inst();
    if (index >= std::size(kPreloadEffects) || gc == nullptr)
        return;
    gc->GetBattleEffectPrefab(std::string(kPreloadEffects[index]),
                              [index](const TemplatePtr&) { preloadEffect(index + 1); });
}

bool contains(const std::vector<engine::GameObject*>& list, const engine::GameObject* obj) {
    return std::find(list.begin(), list.end(), obj) != list.end();
}

} // namespace

BattleCtrl* BattleCtrl::inst() {
    return liveCtrl;
}

BattleCtrl::BattleCtrl() = default;

// The comparison matters when a newer controller has already woken: the older one, going later,
// must not clear the newer one's pointer.
BattleCtrl::~BattleCtrl() {
    if (liveCtrl == this)
        liveCtrl = nullptr;
}

// If `props` is not an object nothing is read and the tuning values stay as they were. Keys are
// spelled exactly as the members, "Raduis" included, so renaming a member here means renaming it
// in the data too.
void BattleCtrl::load(const nlohmann::json& props, engine::JsonReader& in, const std::string& at) {
    if (!in.object(props, at))
        return;
    in.number(props, "gravity", at, gravity);
    readVec3Triple(in, props, "chapterPositions", at, chapterPositions);
    readVec3Triple(in, props, "boundScales", at, boundScales);
    in.number(props, "shootVelocity", at, shootVelocity);
    in.number(props, "shootVelocitySkill", at, shootVelocitySkill);
    in.number(props, "ammoScaleSkill", at, ammoScaleSkill);
    in.number(props, "checkSuccWait", at, checkSuccWait);
    in.number(props, "durationDisappear", at, durationDisappear);
    in.number(props, "durationInHole", at, durationInHole);
    in.number(props, "turnSpeedInHole", at, turnSpeedInHole);
    in.number(props, "bombExplosionForce", at, bombExplosionForce);
    in.number(props, "bombExplosionRaduis", at, bombExplosionRaduis);
    in.number(props, "ammo2ExplosionForce", at, ammo2ExplosionForce);
    in.number(props, "ammo2ExplosionRaduis", at, ammo2ExplosionRaduis);
    in.number(props, "ammo3Raduis", at, ammo3Raduis);
    in.number(props, "ammo4TurnSpeed", at, ammo4TurnSpeed);
    in.number(props, "ammo5Raduis", at, ammo5Raduis);
    in.number(props, "ammo5ClearTime", at, ammo5ClearTime);
    in.number(props, "ammo5ClearDuration", at, ammo5ClearDuration);
}

// --- set-up ---

void BattleCtrl::awake() {
    // Published first, so that code reached from the rest of awake can already find this
    // controller.
    liveCtrl = this;
    PlayerLvCheng::inst().ClearUsingId_AD();

    // A forceTankId above zero overrides the player's tank, but the player's choice is still taken
    // from PlayerData first.
    usingTankId_ = PlayerData::me().TakeBattleTankId();
    if (forceTankId > 0)
        usingTankId_ = forceTankId;

    PlayerLab& lab = PlayerLab::inst();
    isUsingRobot_ = lab.usingId() == PlayerLab::ID_ROBOT;

    PlayerPaoDan& paoDan = PlayerPaoDan::inst();
    // The _AD choices count in normal mode only, and are cleared once read, so they serve a single
    // battle. Of the two shell ids the higher wins: an _AD id of 4 beats a regular 2, while a
    // regular 5 beats an _AD 4. Other modes leave these _AD choices in place.
    if (mode == MODE_NORMAL) {
        usingAmmoId_ = std::max(paoDan.usingPaoDanId_AD(), paoDan.usingPaoDanId());
        paoDan.ClearPaoDan_AD();
        if (lab.usingId_AD() == PlayerLab::ID_ROBOT)
            isUsingRobot_ = true;
        lab.ClearUsingId_AD();
    } else {
        usingAmmoId_ = paoDan.usingPaoDanId();
    }

    setWorldGravity();
    isUseSkill_ = false;
    ammoCount_ = 0;
    canShoot_ = false;
    // Needs the final isUsingRobot_, so it has to follow the mode branch above.
    skillAmmoId_ = isUsingRobot_ ? 11 : 10;

    // The order is fixed: loadEnvironment finds the anchors that loadTank and the two
    // clearChildren calls work on. A missing anchor stays null and those calls then do nothing.
    loadEnvironment();
    loadTank();
    clearChildren(transJiazi_);
    clearChildren(transPaodan_);
    preload();
    engine::log("BattleCtrl Awaked. ");
}

void BattleCtrl::onDestroy() {
    if (liveCtrl == this)
        liveCtrl = nullptr;
}

// Looks up the anchors by name under the first root called "changjing". Anything missing is logged
// and not fatal, which is why the other methods test the anchors before using them.
void BattleCtrl::loadEnvironment() {
    env_ = nullptr;
    for (engine::GameObject* root : scene().roots())
        if (root->name() == "changjing") {
            env_ = root;
            break;
        }
    if (env_ == nullptr) {
        engine::log("BattleCtrl: the scene has no \"changjing\"");
    } else {
        transTankPlayer_ = env_->findChild("tank");
        transJiazi_ = env_->findChild("jiazi");
        transBounds_ = env_->findChild("bounds");
        if (transTankPlayer_ != nullptr) {
            transTankPlayer_->transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            transTank_ = transTankPlayer_->findChild("tankPos");
            transPaodan_ = transTankPlayer_->findChild("paodanPos");
        }
        if (transTank_ == nullptr || transPaodan_ == nullptr || transJiazi_ == nullptr ||
            transBounds_ == nullptr)
            engine::log(
                "BattleCtrl: the scene lacks an anchor (tank/tankPos, tank/paodanPos, jiazi, bounds)");
    }
    // Tagged ground objects get their BattleGround here; the check keeps an object that already
    // has one from getting a second.
    for (engine::GameObject* ground : scene().findAllWithTag("kwib_ground"))
        if (ground->getBehaviour<BattleGround>() == nullptr)
            ground->addBehaviour<BattleGround>();
}

// Empties the tank anchor, tilts it, then asks for the template. ApplyRunSettings calls it again
// when the tank changes, so it must cope with an earlier request that is still on its way.
void BattleCtrl::loadTank() {
    if (transTank_ == nullptr)
        return;
    clearChildren(transTank_);
    // The tilt depends on the id range: 4 to 16 use -20 degrees, 22 to 25 use -15, and everything
    // else, such as 3 or 20, uses -25. It is set on the anchor, so the tank placed under it with
    // zero rotation inherits it.
    float tilt = -25.0f;
    if (usingTankId_ >= 4 && usingTankId_ <= 16)
        tilt = -20.0f;
    else if (usingTankId_ >= 22 && usingTankId_ <= 25)
        tilt = -15.0f;
    transTank_->transform().setLocalEulerAngles(glm::vec3(tilt, 0.0f, 0.0f));
    GameCtrl* gc = loader();
    if (gc == nullptr)
        return;
    // A BehaviourRef is captured instead of `this` because the template may arrive after the
    // controller has been destroyed; get() then gives null and the callback leaves.
    engine::BehaviourRef<BattleCtrl> self(this);
    const int tankId = usingTankId_;
    // Each request takes a new number and the callback compares its own with the latest. If tank 3
    // is asked for as number 1 and tank 7 as number 2, the late arrival of 3 finds 1 != 2 and is
    // dropped, so two tanks never stand on the anchor.
    const int token = ++tankLoadToken_;
    gc->GetTankPrefab(tankId, [self, tankId, token](const TemplatePtr& tmpl) {
        BattleCtrl* ctrl = self.get();
        // A tank asked for again meanwhile (the run's settings) replaces this one.
        if (ctrl == nullptr || ctrl->transTank_ == nullptr || token != ctrl->tankLoadToken_)
            return;
        if (!tmpl) {
            engine::logf("BattleCtrl: no tank template {}", tankId);
            return;
        }
        engine::GameObject& tank = ctrl->scene().instantiate(*tmpl, ctrl->transTank_);
        tank.setName(tmpl->name());
        resetLocal(tank);
        tank.addBehaviour<BattleTank>(tankId);
    });
}

// Zero or false in a setting means "keep what awake chose". The shell count is only stored here
// and is read by LoadChapter, so call this before the chapter is loaded. The tank is reloaded only
// when its id really changes.
void BattleCtrl::ApplyRunSettings(const RunSettings& settings) {
    runSettings_ = settings;
    if (settings.ammoId > 0)
        usingAmmoId_ = settings.ammoId;
    if (settings.robot) {
        isUsingRobot_ = true;
        skillAmmoId_ = 11;
    }
    if (settings.tankId > 0 && settings.tankId != usingTankId_) {
        usingTankId_ = settings.tankId;
        loadTank();
    }
}

// Starts three independent chains that run side by side; within each chain the requests go one
// after another.
void BattleCtrl::preload() {
    preloadAmmo(1);
    preloadSound(0);
    preloadEffect(0);
}

// --- chapters ---

void BattleCtrl::LoadChapter(int chapterId, int subLevel) {
    // Removes the old chapter and its shells at once. Raising the token below also makes chapter
    // templates and shots still on their way for the old chapter drop out when they arrive.
    clearChildren(transJiazi_);
    clearChildren(transPaodan_);
    subLevelId_ = subLevel;
    chapterId_ = chapterId;
    const int token = ++chapterLoadToken_;

    // The beginner's bonus is decided by the player's level in normal mode, not by chapterId, and
    // joins the total before the raise below, so it is raised as well.
    int bonus = 0;
    if (mode == MODE_NORMAL) {
        GameTJ::Level_Enter(levelId(), subLevelId_);
        if (levelId() <= DataConfig::CHAPTER_COUNT_NEW_PLAYER)
            bonus = DataConfig::AMMO_COUNT_FOR_NEW_PLAYER;
    }

    const DOChapter* chapter = DataConfig::GetChapter(chapterId);
    reliveCount_ = 0;
    useSkillCount_ = 0;
    if (chapter == nullptr) {
        // The configuration guarantees every chapter the HUD asks for; without its row there is
        // nothing to play.
        engine::logf("BattleCtrl: no chapter {} in the configuration", chapterId);
        ammoTotal_ = 0;
        ammoCount_ = 0;
        canShoot_ = false;
        return;
    }
    // A positive fireCount from the run settings replaces the chapter's own count; the bonus and
    // the raise still apply to it.
    const int fireCount = runSettings_.fireCount > 0 ? runSettings_.fireCount : chapter->fire_count;
    ammoTotal_ = bonus + fireCount;
    // The raise shrinks in steps: 30 percent up to 10 shells, 15 percent up to 20, 10 percent
    // beyond. The rounding keeps the steps from turning a bigger count into a smaller one: 10
    // gives 13 and 11 gives 13 (12.65), 20 gives 23 and 21 gives 23 (23.1).
    if (PlayerCashPoint::isEnabled && (mode == MODE_NORMAL || mode == MODE_ENDLESS)) {
        if (ammoTotal_ <= 10)
            ammoTotal_ = multiplyRoundHalfEven(ammoTotal_, 13, 10);
        else if (ammoTotal_ <= 20)
            ammoTotal_ = multiplyRoundHalfEven(ammoTotal_, 23, 20);
        else
            ammoTotal_ = multiplyRoundHalfEven(ammoTotal_, 11, 10);
    }
    canShoot_ = true;
    ammoCount_ = ammoTotal_;

    // The configuration counts distances from 1 to 3, the arrays from 0 to 2. The index also feeds
    // shootDistance, so rack position, bounds scale and aiming depth change together.
    distIndex_ = chapter->instance_positon - 1;
    if (distIndex_ < 0 || distIndex_ > 2) {
        engine::logf("BattleCtrl: chapter {} has instance_positon {}; distance 1 is used", chapterId,
                     chapter->instance_positon);
        distIndex_ = 0;
    }
    if (transJiazi_ != nullptr)
        transJiazi_->transform().setLocalPosition(chapterPositions[distIndex_]);
    if (transBounds_ != nullptr)
        transBounds_->transform().setLocalScale(boundScales[distIndex_]);

    GameCtrl* gc = loader();
    if (gc == nullptr)
        return;
    engine::BehaviourRef<BattleCtrl> self(this);
    gc->GetChapterPrefab(
        chapterId,
        [self, token](const TemplatePtr& tmpl) {
            if (BattleCtrl* ctrl = self.get())
                ctrl->onChapterPrefab(token, tmpl);
        },
        subLevel != 1);
}

// Second half of LoadChapter. The steps are ordered: the chapter is placed, its physics parts
// become behaviours, the watcher is added, and only then is CHAPTER_LOADED sent, so listeners find
// the chapter complete in the tree.
void BattleCtrl::onChapterPrefab(int token, const std::shared_ptr<const engine::Template>& tmpl) {
    if (token != chapterLoadToken_)
        return; // a newer chapter was asked for meanwhile
    if (!tmpl) {
        engine::logf("BattleCtrl: no chapter template {}", chapterId_);
        return;
    }
    if (transJiazi_ == nullptr)
        return;
    engine::GameObject& chapter = scene().instantiate(*tmpl, transJiazi_);
    chapter.setName(std::to_string(chapterId_));
    resetLocal(chapter);
    importPhysics();
    chapter.addBehaviour<BattleChapter>();
    GameTJ::Chapter_Enter(chapterId_);
    dispatch(GameEvents::CHAPTER_LOADED);
}

// --- shooting ---

bool BattleCtrl::skillShellAlive() const {
    if (transPaodan_ == nullptr)
        return false;
    for (const BattleAmmo* shell : transPaodan_->getBehavioursInChildren<BattleAmmo>(true))
        if (shell->isSkill)
            return true;
    return false;
}

// Prefers the muzzle of the live tank, then the shell anchor, then the origin, since the tank's
// template may not have arrived when a shot is fired.
glm::vec3 BattleCtrl::muzzlePosition() const {
    if (BattleTank* tank = BattleTank::inst())
        if (engine::GameObject* muzzle = tank->ammo())
            return muzzle->transform().position();
    return transPaodan_ != nullptr ? transPaodan_->transform().position() : glm::vec3(0.0f);
}

// `gravity` is a magnitude: a positive value pulls down along y, so 10 becomes (0, -10, 0).
// Without a current physics world this does nothing, and Shoot calls it again on each attempt.
void BattleCtrl::setWorldGravity() const {
    if (engine::PhysicsWorld* world = engine::PhysicsWorld::current())
        world->setGravity(glm::vec3(0.0f, -gravity, 0.0f));
}

// First half of a shot: checks, picks the shell kind and asks for its template. The kwib_kqq
// objects are cleared and the gravity set before the checks, so both happen even when the shot is
// refused.
void BattleCtrl::Shoot(glm::vec2 pos) {
    if (transJiazi_ != nullptr)
        clearKQQ(*transJiazi_);
    setWorldGravity();
    if (ammoCount_ <= 0 || !canShoot_ || skillShellAlive())
        return;
    if (BattleChapter* chapter = BattleChapter::inst())
        chapter->SetGoalUseGravity();
    // Closes shooting until onAmmoPrefab decides, so a second tap while the template loads cannot
    // start another shot. The shell count is untouched here, as the shot may still come to
    // nothing.
    canShoot_ = false;

    int kind = usingAmmoId_;
    // An active skill replaces the chosen shell with 11 for the robot or 10 otherwise. The flag is
    // only read here; ClearUsingSkill is what ends the skill.
    if (isUseSkill_) {
        kind = skillAmmoId_;
        if (!isUsingRobot_) {
            PlayerLabTask::AddAmount(PlayerLabTask::USE_HOLE, 1);
            PlayerCashTask::inst().DoSkillHole();
        }
    }
    GameCtrl::PlayShortSound(AssetNames::FireSound(kind));
    GameCtrl* gc = loader();
    if (gc == nullptr) {
        // No callback will come to open shooting again, so it is done here.
        canShoot_ = true;
        return;
    }
    engine::BehaviourRef<BattleCtrl> self(this);
    const int token = chapterLoadToken_;
    gc->GetAmmoPrefab(kind, [self, kind, token, pos](const TemplatePtr& tmpl) {
        if (BattleCtrl* ctrl = self.get())
            ctrl->onAmmoPrefab(kind, token, pos, tmpl);
    });
}

// Second half of a shot: builds the shell at the muzzle, aims it, launches it and only then
// charges it. For a replaced chapter it leaves canShoot_ alone, because LoadChapter has already
// set it for the new one.
void BattleCtrl::onAmmoPrefab(int kind, int token, glm::vec2 pos,
                              const std::shared_ptr<const engine::Template>& tmpl) {
    if (token != chapterLoadToken_)
        return; // the shot belonged to a chapter that has been replaced meanwhile
    if (!tmpl || transPaodan_ == nullptr) {
        // No shell to fire: the shot did not happen and the next one may start.
        engine::logf("BattleCtrl: no shell template {}", kind);
        canShoot_ = ammoCount_ > 0;
        return;
    }
    engine::GameObject& shell = scene().instantiate(*tmpl, transPaodan_);
    shell.setName(std::to_string(kind));
    shell.transform().setPosition(muzzlePosition());
    shell.transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    shell.transform().setLocalScale(glm::vec3(1.0f));

    // Aim along the line from the camera through the touched point, at the rack's depth. The
    // point is the one of the touch that fired: the pointer may have moved since (the robot's
    // marker fires after its animation).
    shotPoint_ = pos;
    const glm::vec2 viewport(engine::Engine::get().renderer().screenSize());
    const engine::Camera camera = engine::Camera::fromScene(scene(), viewport);
    const glm::vec3 target = camera.screenToWorldPoint(glm::vec3(pos, shootDistance()));
    // Must follow setPosition, since the direction runs from the shell's present position to the
    // target.
    shell.transform().lookAt(target);

    // Heavier tanks by id fire heavier shells: tank 5 gives (50 + 750) / 100 = 8, tank 25 gives
    // 10.
    const float mass = static_cast<float>(usingTankId_ * 10 + 750) / 100.0f;
    // Has to precede the branch below, which looks up the Rigidbody of part "2" for the joint and
    // launches the shell.
    importPhysics();
    // Kind 4 consists of two bodies, children "1" and "2". They are joined before either is
    // launched, and each gets its own BattleAmmo; if one is missing the other still flies, without
    // a joint. It counts as one shell in ammoCount_ all the same.
    if (kind == 4) {
        engine::GameObject* part1 = shell.findChild("1");
        engine::GameObject* part2 = shell.findChild("2");
        if (part1 != nullptr && part2 != nullptr) {
            auto& joint = part1->addBehaviour<engine::FixedJoint>();
            joint.setConnectedBody(part2->getBehaviour<engine::Rigidbody>());
        }
        for (engine::GameObject* part : {part1, part2})
            if (part != nullptr)
                part->addBehaviour<BattleAmmo>().Shoot(kind, mass);
    } else {
        shell.addBehaviour<BattleAmmo>().Shoot(kind, mass);
    }

    // Count and canShoot_ are updated before SHOOTED goes out, so listeners read the state after
    // the shot. The last shell leaves canShoot_ false until FuHuo or a new chapter.
    ammoCount_ -= 1;
    canShoot_ = ammoCount_ > 0;
    dispatch(GameEvents::SHOOTED);
    if (BattleTank* tank = BattleTank::inst())
        tank->Shoot();
}

// --- skills ---

void BattleCtrl::UseSkill(bool /*isAd*/) {
    isUseSkill_ = true;
    useSkillCount_ += 1;
    if (BattleTank* tank = BattleTank::inst())
        tank->showSkillEffect();
    if (!isUsingRobot_)
        return;
    GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_MACHINE_ENTER));
    GameCtrl* gc = loader();
    if (gc == nullptr)
        return;
    engine::BehaviourRef<BattleCtrl> self(this);
    gc->GetBattleEffectPrefab(std::string(AssetNames::EFFECT_ROBOT_ENTER), [self](const TemplatePtr& tmpl) {
        BattleCtrl* ctrl = self.get();
        if (ctrl == nullptr)
            return;
        if (tmpl && ctrl->transTankPlayer_ != nullptr) {
            engine::GameObject& effect = ctrl->scene().instantiate(*tmpl, ctrl->transTankPlayer_);
            resetLocal(effect, glm::vec3(0.0f, 180.0f, 0.0f));
            effect.addBehaviour<BattleDisappear>().SetChangeScale(false).SetDuration(3.0f);
        } else {
            // Without the arrival effect the robot still arrives, or the skill could never be aimed.
            engine::log("BattleCtrl: no effect Robot_enter");
        }
        // The wait equals the 3 seconds given to the effect above, so the event comes as the
        // effect's time runs out; change both together.
        ctrl->startTask(ctrl->robotPreparedAfter(3.0));
    });
}

engine::Task BattleCtrl::robotPreparedAfter(double seconds) {
    co_await engine::seconds(seconds);
    onRobotPrepared();
}

void BattleCtrl::onRobotPrepared() {
    dispatch(GameEvents::LAB_ROBOT_PREPARED);
}

void BattleCtrl::ClearUsingSkill() {
    if (BattleTank* tank = BattleTank::inst())
        tank->RemoveSkillEffect();
    isUseSkill_ = false;
}

// --- verdicts ---

void BattleCtrl::doChapterSucc() {
    canShoot_ = false;
    clearedTask_.stop();
    dispatch(GameEvents::CHAPTER_VICTORY);
    clearedTask_ = startTask(clearedReport());
}

// Runs checkSuccWait seconds after the victory. A failure or another victory during the wait stops
// it, and then neither energy nor CHAPTER_CLEAR is sent.
engine::Task BattleCtrl::clearedReport() {
    co_await engine::seconds(checkSuccWait);
    GameTJ::Chapter_Finish(chapterId_, true, useSkillCount_, reliveCount_);
    // Unused shells turn into energy: with 3 left the payload is 3 x ENERGY_EVERY_AMMO. A std::any
    // must be cast back to the exact type stored, so changing the type of this product breaks its
    // listeners.
    dispatch(GameEvents::ENERGY_GET, std::any(ammoCount_ * DataConfig::ENERGY_EVERY_AMMO));
    dispatch(GameEvents::CHAPTER_CLEAR);
    if (mode == MODE_NORMAL)
        GameTJ::Level_Succ(levelId(), subLevelId_);
}

void BattleCtrl::onChapterFail() {
    clearedTask_.stop();
    dispatch(GameEvents::CHAPTER_FAIL);
    if (mode == MODE_NORMAL)
        GameTJ::Level_Fail(levelId(), subLevelId_);
}

// Gives AMMO_COUNT_FUHUO more shells in the same chapter and opens shooting. Resetting
// haveCheckSuccOrFail lets the watcher judge the chapter again.
void BattleCtrl::FuHuo() {
    canShoot_ = true;
    reliveCount_ += 1;
    ammoCount_ += AMMO_COUNT_FUHUO;
    if (BattleChapter* chapter = BattleChapter::inst())
        chapter->haveCheckSuccOrFail = false;
    dispatch(GameEvents::FU_HUO);
}

void BattleCtrl::onChapterFinished() {
    clearChildren(transPaodan_);
    clearChildren(transJiazi_);
}

// --- services for the shells ---

void BattleCtrl::gatherExplosion(glm::vec3 center, float radius) {
    engine::PhysicsWorld* world = engine::PhysicsWorld::current();
    if (world == nullptr)
        return;
    std::vector<engine::GameObject*> reached;
    for (engine::Collider* collider : world->overlapSphere(center, radius)) {
        engine::GameObject& obj = collider->gameObject();
        if (obj.isDestroyed())
            continue;
        const std::string& tag = obj.tag();
        // The longer prefix has to be tested first: "kwib_goal_bomb" also begins with "kwib_goal"
        // and would otherwise be taken for a plain goal.
        if (tag.starts_with("kwib_goal_bomb")) {
            if (!contains(expBombs, &obj) && !contains(reached, &obj))
                reached.push_back(&obj);
        } else if (tag.starts_with("kwib_goal")) {
            if (!contains(expGoals, &obj))
                expGoals.push_back(&obj);
        }
    }
    // The new bombs are listed before the recursion, which is what ends it: if A and B reach each
    // other, B's search finds A already in expBombs and goes no further. The walk uses the local
    // list because expBombs grows during the calls.
    expBombs.insert(expBombs.end(), reached.begin(), reached.end());
    for (engine::GameObject* bomb : reached)
        gatherExplosion(bomb->transform().position(), bombExplosionRaduis);
}

// First half of an explosion: gathers everything reached now, then waits for the effect.
// `startBomb` is the bomb that set it off, or null when the blast has another cause.
void BattleCtrl::doExplosion(glm::vec3 explosionPos, float explosionForce, float radius,
                             engine::GameObject* startBomb) {
    GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_EXPLOSION));
    expBombs.clear();
    expGoals.clear();
    gatherExplosion(explosionPos, radius);

    // The rest waits for the effect; the sets travel with the callback (as handles), so a
    // second explosion meanwhile cannot change them.
    std::vector<Handle> bombs, goals;
    for (engine::GameObject* b : expBombs)
        bombs.push_back(b->handle());
    for (engine::GameObject* g : expGoals)
        goals.push_back(g->handle());
    Handle start = startBomb != nullptr ? startBomb->handle() : Handle();
    GameCtrl* gc = loader();
    if (gc == nullptr)
        return;
    engine::BehaviourRef<BattleCtrl> self(this);
    gc->GetBattleEffectPrefab(
        std::string(AssetNames::EFFECT_BOMB_EXPLOSION),
        [self, explosionPos, explosionForce, radius, bombs, goals, start](const TemplatePtr& effect) {
            if (BattleCtrl* ctrl = self.get())
                ctrl->finishExplosion(explosionPos, explosionForce, radius, bombs, goals, start, effect);
        });
}

// Second half of an explosion: shows the effects, pushes or breaks the goals, then removes the
// bombs. Bombs and goals that vanished while the effect loaded are skipped through their handles.
void BattleCtrl::finishExplosion(glm::vec3 explosionPos, float explosionForce, float radius,
                                 const std::vector<Handle>& bombs, const std::vector<Handle>& goals,
                                 Handle startBomb, const std::shared_ptr<const engine::Template>& effect) {
    std::vector<engine::GameObject*> live;
    for (const Handle& h : bombs)
        if (engine::GameObject* b = h.get(); b != nullptr && !b->isDestroyed())
            live.push_back(b);
    if (!effect)
        engine::log("BattleCtrl: no effect Effect_Bomb_explosion");
    for (engine::GameObject* bomb : live) {
        // Without the effect only the visuals are lost; counting, pushing and removal go on below.
        if (!effect)
            break;
        engine::GameObject& e = scene().instantiate(*effect, bomb->parent());
        e.transform().setLocalPosition(bomb->transform().localPosition());
        e.transform().setLocalScale(bomb->transform().localScale());
        e.addBehaviour<BattleDisappear>().SetChangeScale(false);
    }
    PlayerLabTask::AddAmount(PlayerLabTask::BOMB_TNT, static_cast<int64_t>(live.size()));

    // The starting bomb has had its effect and been counted, but leaves the list before the
    // pushes: its blast is already the one at explosionPos, and keeping it would push the goals
    // twice from the same spot.
    if (engine::GameObject* start = startBomb.get(); start != nullptr) {
        scene().destroy(*start);
        std::erase(live, start);
    }
    // With a step of 0.02 s, for example, a force of 1400 becomes a push of 28.
    const float step = static_cast<float>(engine::Engine::get().time().fixedDeltaTime());
    for (const Handle& h : goals) {
        engine::GameObject* goal = h.get();
        if (goal == nullptr || goal->isDestroyed())
            continue;
        // Glass shatters instead of being pushed, so it never reaches the force code.
        if (goal->tag().starts_with("kwib_goal_glass")) {
            doGlassBreak(*goal);
            continue;
        }
        auto* rb = goal->getBehaviour<engine::Rigidbody>();
        if (rb == nullptr)
            continue;
        // The explosion forces are forces acting for one physics step, so the push each goal
        // gets is the force times the fixed step (an impulse of 1400 would fling a 0.2-unit goal
        // at hundreds of units per second).
        rb->addExplosionForce(explosionForce * step, explosionPos, radius);
        for (engine::GameObject* bomb : live)
            rb->addExplosionForce(bombExplosionForce * step, bomb->transform().position(),
                                  bombExplosionRaduis);
    }
    // Removed last, because the loop above still reads the bombs' positions for each goal.
    for (engine::GameObject* bomb : live)
        scene().destroy(*bomb);
    expBombs = live;
}

void BattleCtrl::doBombExplosion(engine::GameObject& obj) {
    doExplosion(obj.transform().position(), bombExplosionForce, bombExplosionRaduis, &obj);
}

// Breaks a pane once, however many hits it takes. Two marks guard this: glassBreaking_ while the
// effect is loading, and BattleDisappear on the pane afterwards. Both are checked before the sound
// and the task count.
void BattleCtrl::doGlassBreak(engine::GameObject& obj) {
    if (obj.getBehaviour<BattleDisappear>() != nullptr)
        return;
    // Entries whose pane no longer exists are dropped here, so the list does not grow with them.
    std::erase_if(glassBreaking_, [](const Handle& h) { return h.get() == nullptr; });
    for (const Handle& h : glassBreaking_)
        if (h.get() == &obj)
            return; // its effect is on the way
    glassBreaking_.push_back(obj.handle());
    GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_GLASS_BREAK));
    PlayerLabTask::AddAmount(PlayerLabTask::BREAK_GLASS, 1);
    GameCtrl* gc = loader();
    if (gc == nullptr)
        return;
    engine::BehaviourRef<BattleCtrl> self(this);
    Handle glassHandle = obj.handle();
    gc->GetBattleEffectPrefab(
        std::string(AssetNames::EFFECT_GLASS_BREAK), [self, glassHandle](const TemplatePtr& effect) {
            BattleCtrl* ctrl = self.get();
            // The pane may have gone while the effect loaded, so it is looked up again through its
            // handle. Its entry is removed from glassBreaking_ before any early return.
            engine::GameObject* glass = glassHandle.get();
            if (ctrl != nullptr)
                std::erase_if(ctrl->glassBreaking_, [glass](const Handle& h) { return h.get() == glass; });
            if (glass == nullptr || glass->isDestroyed() || glass->getBehaviour<BattleDisappear>() != nullptr)
                return;
            if (effect) {
                engine::GameObject& e = glass->scene().instantiate(*effect, glass->parent());
                e.transform().setLocalPosition(glass->transform().localPosition());
                e.transform().setLocalScale(glass->transform().localScale());
                e.addBehaviour<BattleDisappear>().SetChangeScale(false);
                // The shards take over the pane's own material, so they match the glass that
                // broke.
                const nlohmann::json material = engine::MeshRenderer::material(*glass);
                if (!material.is_null())
                    for (engine::ParticleEffect* particles :
                         e.getBehavioursInChildren<engine::ParticleEffect>(true))
                        particles->setMaterial(material);
            } else {
                engine::log("BattleCtrl: no effect Effect_Glass_break");
            }
            // The pane is hidden at once and given 0.5 s in BattleDisappear. That behaviour also
            // marks it as broken, so it must be added even when no effect was found.
            engine::MeshRenderer::setVisible(*glass, false);
            glass->addBehaviour<BattleDisappear>().SetChangeScale(false).SetDuration(0.5f);
        });
}

// Clears goals in a wave running outwards from `center`. Delays grow with distance, and the
// nearest goal's delay is taken off so that the wave starts at once.
void BattleCtrl::doClearGoals(const std::vector<engine::GameObject*>& objs, glm::vec3 center) {
    if (objs.empty())
        return;
    // Seconds per unit of distance; a radius of zero gives 0 and avoids the division, so the goals
    // then start together. With a radius of 2 and a time of 1 s the rate is 0.5: goals at
    // distances 1 and 1.6 get 0.5 and 0.8, and start after 0 and 0.3 s.
    const float perRadius = ammo5Raduis > 0.0f ? ammo5ClearTime / ammo5Raduis : 0.0f;
    std::vector<float> delays;
    float nearest = std::numeric_limits<float>::max();
    for (const engine::GameObject* obj : objs) {
        delays.push_back(glm::distance(obj->transform().position(), center) * perRadius);
        nearest = std::min(nearest, delays.back());
    }
    for (size_t i = 0; i < objs.size(); ++i) {
        engine::GameObject* obj = objs[i];
        // A goal already being cleared is not cleared (nor counted) twice.
        if (obj->isDestroyed() || obj->getBehaviour<BattleGoalInAmmo5Clear>() != nullptr)
            continue;
        obj->addBehaviour<BattleGoalInAmmo5Clear>().SetStartDelay(delays[i] - nearest, ammo5ClearDuration);
    }
}

// Destroys the objects tagged kwib_kqq in a whole tree, children before their parent. It walks a
// copy of the child list, so removals cannot disturb the loop.
void BattleCtrl::clearKQQ(engine::GameObject& trans) {
    for (engine::GameObject* child : std::vector<engine::GameObject*>(trans.children()))
        clearKQQ(*child);
    if (trans.tag().starts_with("kwib_kqq"))
        trans.scene().destroy(trans);
}

// An object without a Rigidbody is not counted as slow, so CanBreakGlass is true for it. The limit
// is strict: a speed of exactly 0.5 is no longer little.
bool BattleCtrl::isLittleVelocity(const engine::GameObject& obj) {
    const auto* rb = obj.getBehaviour<engine::Rigidbody>();
    return rb != nullptr && glm::length(rb->velocity()) < 0.5f;
}

bool BattleCtrl::CanBreakGlass(const engine::GameObject& ammo) {
    return !isLittleVelocity(ammo);
}

// --- state ---

int BattleCtrl::levelId() const {
    return mode == MODE_NORMAL ? PlayerData::me().finishChapter + 1 : 0;
}

// Depth from the camera to the rack along z: a rack at z = 5 and a camera at z = -10 give 15. The
// clamp keeps the index inside the three positions whatever distIndex_ holds.
float BattleCtrl::shootDistance() const {
    const engine::GameObject* camera = scene().findWithTag("MainCamera");
    const float cameraZ = camera != nullptr ? camera->transform().position().z : 0.0f;
    return chapterPositions[static_cast<size_t>(std::clamp(distIndex_, 0, 2))].z - cameraZ;
}

// Accepts null, so callers need not check their anchors. Destruction is immediate, so what is
// placed under the parent next does not share it with the old children; the list is copied because
// it changes during the loop.
void BattleCtrl::clearChildren(engine::GameObject* parent) {
    if (parent == nullptr)
        return;
    for (engine::GameObject* child : std::vector<engine::GameObject*>(parent->children()))
        if (!child->isDestroyed())
            parent->scene().destroyImmediate(*child);
}

} // namespace Tankorb

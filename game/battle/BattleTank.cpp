/*
 * Runs the visible side of firing for the one live tank. Waking resolves the model's parts into
 * handles and stores the rest positions; a shot then turns the turret, starts the flash, applies
 * the full recoil and clears the skill glow, and update() fades the recoil out from those rest
 * positions. Flash and glow templates arrive through callbacks, which look the tank and muzzle up
 * again before using them. The id given at construction selects the flash and sets the shell mass.
 */
#include "game/battle/BattleTank.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleDisappear.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "game/store/GameData.h"

#include <algorithm>
#include <cmath>

namespace Tankorb {
namespace {
// Points to the tank that woke last; the destructor and onDestroy() clear it only if it still
// points to themselves, so an old tank going away can't unset its successor.
BattleTank* liveTank = nullptr;
engine::StaticState::Registrar resetTank{[] { liveTank = nullptr; }};

// Unsigned angle in degrees between two vectors (0 when either is zero).
float angleBetween(glm::vec3 a, glm::vec3 b) {
    const float la = glm::length(a);
    const float lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f)
        return 0.0f;
    // Rounding can push the cosine of nearly parallel vectors slightly past 1, where acos gives
    // NaN; the clamp prevents that.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}
} // namespace

BattleTank::BattleTank(int tankId) : tankId_(tankId) {}

BattleTank::~BattleTank() {
    if (liveTank == this)
        liveTank = nullptr;
}

BattleTank* BattleTank::inst() {
    return liveTank;
}

void BattleTank::awake() {
    liveTank = this;
    engine::GameObject& tank = gameObject();
    engine::GameObject* head = tank.findChild("a");
    engine::GameObject* paoTong = head ? head->findChild("b") : nullptr;
    engine::GameObject* ammo = paoTong ? paoTong->findChild("ammo") : nullptr;
    // An incomplete model is only logged. The handles of the absent parts stay null, and the
    // methods that need them skip their work.
    if (!ammo)
        engine::logf("BattleTank: the model \"{}\" lacks a/b/ammo", tank.name());
    head_ = engine::ObjectHandle<engine::GameObject>(head);
    paoTong_ = engine::ObjectHandle<engine::GameObject>(paoTong);
    ammo_ = engine::ObjectHandle<engine::GameObject>(ammo);
    posTank_ = transform().localPosition();
    posPaoTong_ = paoTong ? paoTong->transform().localPosition() : glm::vec3(0.0f);
}

void BattleTank::onDestroy() {
    if (liveTank == this)
        liveTank = nullptr;
}

void BattleTank::update() {
    if (timeLeft <= 0.0f)
        return;
    // With duration 0.3 and 0.2 seconds left, two thirds of the recoil remains: about 0.133 of the
    // default 0.2.
    timeLeft -= static_cast<float>(engine::Engine::get().time().deltaTime());
    // The last frame lands on the rest position rather than past it.
    placeRecoil(back * (std::max(timeLeft, 0.0f) / duration));
}

void BattleTank::placeRecoil(glm::vec3 offset) {
    // The barrel hangs below the body in the hierarchy, so its own offset comes on top of the
    // body's. Both are set from rest, never from the current position, so a shot during a running
    // recoil restarts it without drift.
    if (engine::GameObject* paoTong = paoTong_.get())
        paoTong->transform().setLocalPosition(posPaoTong_ - offset);
    transform().setLocalPosition(posTank_ - offset);
}

void BattleTank::Shoot() {
    if (GameData::GetData<bool>(GameData::OPT_SHAKE))
        GameCtrl::Shock();
    // The turret must turn before the flash reads the muzzle's position, and both must come before
    // the recoil moves the barrel, or the flash would appear in the wrong place.
    turnTurret();
    playMuzzleFlash();
    placeRecoil(back);
    timeLeft = duration;
    RemoveSkillEffect();
}

void BattleTank::turnTurret() {
    engine::GameObject* head = head_.get();
    if (!head)
        return;
    engine::Engine& eng = engine::Engine::get();
    const glm::vec2 viewport(eng.renderer().screenSize());
    const glm::vec2 pointer = eng.input().pointerPosition();
    const engine::GameObject* cameraObject = scene().findWithTag("MainCamera");
    const engine::Camera camera = cameraObject ? engine::Camera::fromObject(*cameraObject, viewport)
                                               : engine::Camera::fromScene(scene(), viewport);
    const BattleCtrl* ctrl = BattleCtrl::inst();
    const float depth = ctrl ? ctrl->shootDistance() : 10.0f;
    const float halfWidth = std::floor(viewport.x / 2.0f); // whole pixels
    // Both points share the pointer's height and the same depth and differ only in screen x, so
    // the angle between them, seen from the tank, measures the sideways aim.
    const glm::vec3 aim = camera.screenToWorldPoint(glm::vec3(pointer, depth));
    const glm::vec3 centre = camera.screenToWorldPoint(glm::vec3(halfWidth, pointer.y, depth));
    const glm::vec3 tank = transform().position();
    const float angle = angleBetween(centre - tank, aim - tank);
    // The angle is unsigned, so the screen half supplies the direction: on a viewport 750 wide, a
    // pointer at x = 200 lies left of 375 and turns the head by a negative angle. The result
    // replaces the head's rotation instead of adding to it.
    const float turn = pointer.x < viewport.x / 2.0f ? -angle : angle;
    head->transform().setLocalRotation(glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0)));
}

void BattleTank::playMuzzleFlash() {
    GameCtrl* gc = GameCtrl::inst();
    engine::GameObject* muzzle = ammo_.get();
    if (!gc || !muzzle)
        return;
    // Where the shell left: a flash that loads over a few frames must not follow the barrel's
    // kick back into the tank.
    const glm::vec3 position = muzzle->transform().transformPoint(glm::vec3(0.0f, 0.0f, 0.25f));
    const glm::quat rotation = muzzle->transform().rotation();
    // The callback may run after the tank is gone, so it holds a reference it can test instead of
    // a bare pointer.
    engine::BehaviourRef<BattleTank> self(this);
    gc->GetBattleEffectPrefab(getFirEffect(), [self, position, rotation](const TemplatePtr& tmpl) {
        BattleTank* tank = self.get();
        engine::GameObject* muzzle = tank ? tank->ammo_.get() : nullptr;
        if (!tmpl || !muzzle)
            return; // no flash; the recoil and the turn still happen
        engine::GameObject& flash = tank->scene().instantiate(*tmpl, muzzle);
        // Moved out of the muzzle to the tank's parent; as a child of the muzzle it would be
        // destroyed by RemoveSkillEffect(), which ends each shot.
        flash.setParent(tank->gameObject().parent(), true);
        flash.transform().setPosition(position);
        flash.transform().setRotation(rotation);
        flash.transform().setLocalScale(glm::vec3(0.5f));
        auto& disappear = flash.addBehaviour<BattleDisappear>().SetChangeScale(false);
        if (const BattleCtrl* ctrl = BattleCtrl::inst())
            disappear.SetDuration(ctrl->durationDisappear);
    });
}

void BattleTank::showSkillEffect() {
    GameCtrl* gc = GameCtrl::inst();
    if (!gc)
        return;
    const BattleCtrl* ctrl = BattleCtrl::inst();
    const std::string name(ctrl && ctrl->isUsingRobot() ? AssetNames::EFFECT_SKILL_ROBOT_PRE
                                                        : AssetNames::EFFECT_SKILL_HOLE_PRE);
    engine::BehaviourRef<BattleTank> self(this);
    // Remembers the request's generation. If the token is 3 here and a shot raises it to 4 before
    // the template arrives, the callback drops the glow.
    const int token = skillEffectToken_;
    gc->GetBattleEffectPrefab(name, [self, token](const TemplatePtr& tmpl) {
        BattleTank* tank = self.get();
        engine::GameObject* muzzle = tank ? tank->ammo_.get() : nullptr;
        // A glow that arrives after the shot (or the end of the skill) is not shown.
        if (!tmpl || !muzzle || tank->skillEffectToken_ != token)
            return;
        engine::GameObject& glow = tank->scene().instantiate(*tmpl, muzzle);
        glow.transform().setLocalPosition(glm::vec3(0.0f));
        glow.transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        glow.transform().setLocalScale(glm::vec3(1.0f));
    });
}

void BattleTank::RemoveSkillEffect() {
    // Raised before the muzzle check, so pending glows are cancelled even when there is nothing to
    // destroy.
    ++skillEffectToken_;
    engine::GameObject* muzzle = ammo_.get();
    if (!muzzle)
        return;
    // Loops over a copy, so destroying children can't disturb the iteration.
    const std::vector<engine::GameObject*> children = muzzle->children();
    for (engine::GameObject* child : children)
        scene().destroy(*child);
}

std::string BattleTank::FireEffectOf(int tankId) {
    // The bounds are tested in ascending order, so each branch covers the ids above the previous
    // bound: 12 gives 1, 13 gives 2, and 37 or more keeps the initial 7.
    int index = 7;
    if (tankId < 10)
        index = 0;
    else if (tankId <= 12)
        index = 1;
    else if (tankId <= 15)
        index = 2;
    else if (tankId <= 21)
        index = 3;
    else if (tankId <= 26)
        index = 4;
    else if (tankId <= 30)
        index = 5;
    else if (tankId <= 36)
        index = 6;
    return AssetNames::TankFireEffect(index);
}

std::string BattleTank::getFirEffect() const {
    return FireEffectOf(tankId_);
}

float BattleTank::ammoMass() const {
    // The sum is done in integers and only the division in float: id 12 gives 870 / 100 = 8.7.
    return static_cast<float>(tankId_ * 10 + 750) / 100.0f;
}

} // namespace Tankorb

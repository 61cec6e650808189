#include "game/battle/BattleAmmoSkillRobot.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/battle/BattleAmmo.h"
#include "game/battle/BattleChapter.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleGoalInSkillRobot.h"
#include "game/battle/BattleShakeCamera.h"
#include "game/battle/BattleSkillRobotEffect.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace Tankorb {

namespace {

// The "Floor" point straight below the screen point (x, top edge) at the aiming depth.
std::optional<glm::vec3> floorBelow(const engine::Camera& camera, float screenX, float screenTop,
                                    float depth) {
    auto* world = engine::PhysicsWorld::current();
    const int floor = engine::Layers::nameToLayer("Floor");
    if (!world || floor < 0)
        return std::nullopt;
    const glm::vec3 from = camera.screenToWorldPoint(glm::vec3(screenX, screenTop, depth));
    auto hit = world->raycastDown(from, 1000.0f, engine::Layers::mask(floor));
    if (!hit)
        return std::nullopt;
    return hit->point;
}

// Every node under `node` whose tag marks a goal or an obstacle, children before their parent
// (a piece is moved into the whirl before the piece that holds it).
void collectPieces(engine::GameObject& node, std::vector<engine::GameObject*>& out) {
    for (engine::GameObject* child : node.children())
        collectPieces(*child, out);
    const std::string& tag = node.tag();
    if (tag.starts_with("kwib_goal") || tag.starts_with("kwib_obstacle"))
        out.push_back(&node);
}

} // namespace

void BattleAmmoSkillRobot::Shoot(BattleAmmo& base) {
    ammo = engine::BehaviourRef<BattleAmmo>(&base);
    engine::Rigidbody& rb = BattleAmmo::BodyOf(gameObject());
    rb.setUseGravity(false);
    rb.setVelocity(glm::vec3(0.0f));
    BattleAmmo::HideMeshes(gameObject());
    BattleAmmo::SetTrigger(gameObject(), true);

    BattleCtrl* ctrl = BattleCtrl::inst();
    engine::Engine& engine = engine::Engine::get();
    const glm::vec2 screen(engine.renderer().screenSize());
    const engine::Camera camera = engine::Camera::fromScene(scene(), screen);
    const float depth = ctrl ? ctrl->shootDistance() : 0.0f;
    const auto centre = floorBelow(camera, screen.x * 0.5f, screen.y, depth);
    // Below the point of the touch that fired the shot (the pointer may have moved since).
    const float aimX = ctrl ? ctrl->shotPoint().x : engine.input().pointerPosition().x;
    const auto target = floorBelow(camera, aimX, screen.y, depth);
    if (!centre || !target) {
        // No floor under the aim: the shot is lost. The skill is ended here as well, so that the
        // chapter is judged again and the next shot is an ordinary one (otherwise the run would
        // stay in the skill with no robot and no defeat check).
        engine::log("BattleAmmoSkillRobot: no floor under the aimed point");
        scene().destroy(gameObject());
        if (ctrl)
            ctrl->ClearUsingSkill();
        return;
    }

    engine::GameObject& centreObj = scene().createObject("skill");
    centreObj.transform().setPosition(*centre);
    centreObj.transform().setLocalScale(glm::vec3(1.0f));
    skill = centreObj.handle();
    engine::GameObject& carrier = scene().createObject("skillEffect");
    carrier.transform().setPosition(*target);
    carrier.transform().setLocalScale(glm::vec3(0.5f));
    carrier.addBehaviour<BattleSkillRobotEffect>();
    carrier.setParent(&centreObj, true);
    skillEffect = carrier.handle();

    BattleAmmo::LoadBattleEffect(std::string(AssetNames::EFFECT_SKILL_ROBOT),
                                 [self = engine::BehaviourRef<BattleAmmoSkillRobot>(this)](
                                     std::shared_ptr<const engine::Template> robot) {
                                     BattleAmmoSkillRobot* me = self.get();
                                     if (!me)
                                         return;
                                     GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_MACHINE_SKILL));
                                     // A missing robot template only leaves the robots out: the routine still
                                     // ends the chapter, which the gathering has taken away from the watcher.
                                     me->startTask(me->robotRoutine(std::move(robot)));
                                 });
    startTask(moveEffectToCentre());
    startTask(gatherAfterDelay());
}

void BattleAmmoSkillRobot::onDestroy() {
    // A shell taken away before its routine ended (a new chapter, the end of the run) takes the
    // whirl with it; the gathered goals would otherwise stay in the scene and keep counting.
    if (engine::GameObject* centre = skill.get())
        scene().destroy(*centre);
}

engine::Task BattleAmmoSkillRobot::moveEffectToCentre() {
    engine::GameObject* carrier = skillEffect.get();
    if (!carrier)
        co_return;
    const glm::vec3 from = carrier->transform().localPosition();
    constexpr double kSeconds = 1.0;
    double elapsed = 0.0;
    while (elapsed < kSeconds) {
        co_await engine::nextFrame();
        carrier = skillEffect.get();
        if (!carrier)
            co_return;
        elapsed += engine::Engine::get().time().deltaTime();
        const float f = static_cast<float>(std::min(elapsed / kSeconds, 1.0));
        carrier->transform().setLocalPosition(from * (1.0f - f));
    }
}

engine::Task BattleAmmoSkillRobot::gatherAfterDelay() {
    co_await engine::seconds(0.2);
    gather();
}

void BattleAmmoSkillRobot::gather() {
    engine::GameObject* centre = skill.get();
    if (!centre)
        return;
    BattleShakeCamera::Shake(3.0f, 0.1f);
    BattleChapter* chapter = BattleChapter::inst();
    if (chapter)
        chapter->haveCheckSuccOrFail = true; // the routine declares the victory itself
    BattleGoalInSkillRobot::Reset();

    engine::GameObject* root = chapter ? &chapter->gameObject() : nullptr;
    if (!root)
        if (BattleCtrl* ctrl = BattleCtrl::inst())
            root = ctrl->transJiazi();
    if (!root)
        return;
    std::vector<engine::GameObject*> pieces;
    collectPieces(*root, pieces);
    std::vector<BattleGoalInSkillRobot*> gathered;
    for (engine::GameObject* piece : pieces) {
        auto* whirl = piece->getBehaviour<BattleGoalInSkillRobot>();
        if (!whirl)
            whirl = &piece->addBehaviour<BattleGoalInSkillRobot>().GoHole(*centre);
        gathered.push_back(whirl);
    }
    // The speeds need the extents of the whole set, so they come after every piece has moved.
    for (BattleGoalInSkillRobot* whirl : gathered)
        whirl->Calc();
}

engine::Task BattleAmmoSkillRobot::robotRoutine(std::shared_ptr<const engine::Template> robot) {
    for (const glm::vec3& pose : poses) {
        if (engine::GameObject* carrier = skillEffect.get(); carrier && robot) {
            engine::GameObject& made = scene().instantiate(*robot, carrier);
            made.transform().setLocalPosition(pose);
            made.transform().setLocalScale(glm::vec3(1.0f));
        }
        co_await engine::seconds(0.1);
    }
    co_await engine::seconds(4.5);
    if (engine::GameObject* centre = skill.get())
        scene().destroy(*centre);
    if (BattleCtrl* ctrl = BattleCtrl::inst()) {
        ctrl->ClearUsingSkill();
        ctrl->doChapterSucc();
    }
}

} // namespace Tankorb

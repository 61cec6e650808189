/*
 * Launches a shell and handles what it touches. Shoot sets up the body's mass, speed and
 * colliders, then adds the behaviour that belongs to the kind number. Collisions and triggers both
 * lead to onContact, where the ground starts the shell's disappearance. Several helpers first
 * bring the physics world up to date, because a fresh template's physics members are not
 * behaviours yet.
 */
#include "game/battle/BattleAmmo.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/battle/AmmoType.h"
#include "game/battle/BattleAmmo1.h"
#include "game/battle/BattleAmmo2.h"
#include "game/battle/BattleAmmo3.h"
#include "game/battle/BattleAmmo4.h"
#include "game/battle/BattleAmmo5.h"
#include "game/battle/BattleAmmoSkillHole.h"
#include "game/battle/BattleAmmoSkillRobot.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleDisappear.h"
#include "game/battle/BattleGoalInSkillHole.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"

namespace Tankorb {

engine::Rigidbody& BattleAmmo::BodyOf(engine::GameObject& obj) {
    if (auto* rb = obj.getBehaviour<engine::Rigidbody>())
        return *rb;
    // A freshly instantiated template gets its "rigidbody" member as a behaviour only at the next
    // physics step; adding one of our own before that would leave the object with two.
    if (auto* world = engine::PhysicsWorld::current()) {
        // After the sync the template's own body can be found; one is added only if there is still
        // none, or if no physics world exists.
        world->sync();
        if (auto* rb = obj.getBehaviour<engine::Rigidbody>())
            return *rb;
    }
    return obj.addBehaviour<engine::Rigidbody>();
}

// Calls itself on each child, so the whole subtree is covered, at any depth.
void BattleAmmo::HideMeshes(engine::GameObject& obj) {
    engine::MeshRenderer::setVisible(obj, false);
    for (engine::GameObject* child : obj.children())
        HideMeshes(*child);
}

void BattleAmmo::SetTrigger(engine::GameObject& obj, bool trigger) {
    // Without colliders the loop below would change nothing and the flag would be lost, so the
    // template's are brought in first.
    if (!obj.getBehaviour<engine::Collider>())
        if (auto* world = engine::PhysicsWorld::current())
            world->sync(); // the template's "colliders" become behaviours now
    for (engine::Collider* c : obj.getBehaviours<engine::Collider>())
        c->setIsTrigger(trigger);
}

// `done` is moved into the request; with no GameCtrl it is dropped without being called, so
// callers cannot count on it running.
void BattleAmmo::LoadBattleEffect(const std::string& name,
                                  std::function<void(std::shared_ptr<const engine::Template>)> done) {
    if (GameCtrl* game = GameCtrl::inst())
        game->GetBattleEffectPrefab(name, std::move(done));
    else
        engine::logf("BattleAmmo: no GameCtrl to load {}", name);
}

void BattleAmmo::Shoot(int id, float mass) {
    typeId = id;
    // Kinds 1 to 5 are ordinary shells; 10 and 11 count as skills, which doDisappear uses to
    // release the skill in use.
    isSkill = id > 5;
    engine::GameObject& body = gameObject();
    engine::Rigidbody& rb = BodyOf(body);
    rb.setMass(mass);
    // The velocity is set outright rather than through a force, so the mass does not change the
    // launch speed: a shootVelocity of 20 gives 20 along the shell's forward axis for a light or a
    // heavy shell.
    if (BattleCtrl* ctrl = BattleCtrl::inst())
        rb.setVelocity(transform().forward() * ctrl->shootVelocity);
    else
        engine::log("BattleAmmo: no BattleCtrl, the shell is not launched");
    // Makes the shell solid, whatever the template says, so that it collides with pieces instead
    // of passing through them.
    SetTrigger(body, false);

    // The kind behaviour comes last, so its Shoot finds mass, velocity and colliders already set
    // and may change them.
    switch (id) {
    case AmmoType::Ammo2:
        body.addBehaviour<BattleAmmo2>().Shoot(*this);
        break;
    case AmmoType::Ammo3:
        body.addBehaviour<BattleAmmo3>().Shoot(*this);
        break;
    case AmmoType::Ammo4:
        body.addBehaviour<BattleAmmo4>().Shoot(*this);
        break;
    case AmmoType::Ammo5:
        body.addBehaviour<BattleAmmo5>().Shoot(*this);
        break;
    case AmmoType::AmmoSkillHole:
        body.addBehaviour<BattleAmmoSkillHole>().Shoot(*this);
        break;
    case AmmoType::AmmoSkillRobot:
        body.addBehaviour<BattleAmmoSkillRobot>().Shoot(*this);
        break;
    default:
        // The plain shell has no Shoot call; it only receives a reference back to this behaviour.
        // Unknown numbers land here too.
        body.addBehaviour<BattleAmmo1>().ammo = engine::BehaviourRef<BattleAmmo>(this);
        break;
    }
}

// Tags are matched by prefix, so "kwib_goal_wood" with any suffix still counts as wood. Wood and
// stone only make a sound; glass and bombs also need a controller and a shell that CanBreakGlass
// accepts.
void BattleAmmo::dealShootGoal(engine::GameObject& obj) {
    BattleCtrl* ctrl = BattleCtrl::inst();
    const std::string& tag = obj.tag();
    if (tag.starts_with("kwib_goal_glass")) {
        if (ctrl && BattleCtrl::CanBreakGlass(gameObject()))
            ctrl->doGlassBreak(obj);
    } else if (tag.starts_with("kwib_goal_wood")) {
        GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_KNOCK_WOOD));
    } else if (tag.starts_with("kwib_goal_stone")) {
        GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_KNOCK_STONE));
    } else if (tag.starts_with("kwib_goal_bomb")) {
        if (ctrl && BattleCtrl::CanBreakGlass(gameObject()))
            ctrl->doBombExplosion(obj);
    }
}

void BattleAmmo::doDisappear() {
    // Pieces the hole swallowed stop circling and finish fading where they are.
    for (BattleGoalInSkillHole* swallowed : gameObject().getBehavioursInChildren<BattleGoalInSkillHole>(true))
        swallowed->setEnabled(false);
    // A shell can touch the ground several times. The behaviour added below doubles as the mark
    // that fading has begun, so the skill is cleared once and not again on a later bounce.
    if (gameObject().getBehaviour<BattleDisappear>())
        return;
    gameObject().addBehaviour<BattleDisappear>();
    if (isSkill)
        if (BattleCtrl* ctrl = BattleCtrl::inst())
            ctrl->ClearUsingSkill();
}

void BattleAmmo::onCollisionEnter(const engine::Collision& collision) {
    // A collision may carry no object; it is skipped, since onContact takes a reference.
    if (collision.gameObject)
        onContact(*collision.gameObject);
}

void BattleAmmo::onTriggerEnter(engine::Collider& other) {
    onContact(other.gameObject());
}

// Contact with "kwib_kqq" clears it through the controller, using the rack from transJiazi, and
// does nothing when either is null. That contact does not end the shell; only the ground does so
// here.
void BattleAmmo::onContact(engine::GameObject& other) {
    if (other.compareTag("kwib_kqq")) {
        if (BattleCtrl* ctrl = BattleCtrl::inst())
            if (engine::GameObject* rack = ctrl->transJiazi())
                ctrl->clearKQQ(*rack);
    } else if (other.compareTag("kwib_ground")) {
        doDisappear();
    }
}

} // namespace Tankorb

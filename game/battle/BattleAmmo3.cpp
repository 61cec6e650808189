/*
 * While armed, the shell turns each goal strike into a pick-up: goals within ammo3Raduis are saved
 * and handed to BattleGoalInAmmo3Hole. The physics step watches the speed, and the first slow step
 * disarms the shell and releases what it carries. From then on strikes get the shared BattleAmmo
 * reaction.
 */
#include "game/battle/BattleAmmo3.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "game/battle/BattleAmmo.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleGoal.h"
#include "game/battle/BattleGoalInAmmo3Hole.h"

namespace Tankorb {

void BattleAmmo3::Shoot(BattleAmmo& base) {
    ammo = engine::BehaviourRef<BattleAmmo>(&base);
    ammoEffectValid = true;
}

void BattleAmmo3::onCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject)
        return;
    engine::GameObject& other = *collision.gameObject;
    if (ammoEffectValid && other.tag().starts_with("kwib_goal")) {
        pickUp(other);
        return;
    }
    if (BattleAmmo* base = ammo.get())
        base->dealShootGoal(other);
}

void BattleAmmo3::pickUp(engine::GameObject& struck) {
    BattleCtrl* ctrl = BattleCtrl::inst();
    if (!ctrl)
        return;
    const bool fast = BattleCtrl::CanBreakGlass(gameObject());
    // A slow shell spares the struck bomb or glass, but the gathering below still runs.
    if (struck.tag().starts_with("kwib_goal_bomb")) {
        if (fast)
            ctrl->doBombExplosion(struck);
    } else if (struck.tag().starts_with("kwib_goal_glass")) {
        if (fast)
            ctrl->doGlassBreak(struck);
    }
    auto* world = engine::PhysicsWorld::current();
    if (!world)
        return;
    for (engine::Collider* c : world->overlapSphere(transform().position(), ctrl->ammo3Raduis)) {
        engine::GameObject& obj = c->gameObject();
        auto* goal = obj.getBehaviour<BattleGoal>();
        // The marker stays on a goal after its release, so no goal rides twice.
        if (!goal || obj.getBehaviour<BattleGoalInAmmo3Hole>())
            continue;
        // The save comes first, while the goal is still outside the shell; release() later calls
        // RestoreOutHole on it.
        goal->SaveBeforeGoHole();
        obj.addBehaviour<BattleGoalInAmmo3Hole>().GoHole(gameObject());
    }
}

void BattleAmmo3::fixedUpdate() {
    if (!ammoEffectValid || !BattleCtrl::isLittleVelocity(gameObject()))
        return;
    // Disarming here makes the release happen once and keeps later strikes from picking anything
    // up.
    ammoEffectValid = false;
    release();
}

void BattleAmmo3::release() {
    // No list of carried goals is kept, so a goal must still be below the shell in the hierarchy
    // to be dropped.
    for (BattleGoal* goal : gameObject().getBehavioursInChildren<BattleGoal>(true))
        goal->RestoreOutHole();
}

} // namespace Tankorb

/*
 * Solid and trigger contacts share one handler, which acts on the first goal only. Goals other
 * than bombs are collected with their neighbours of equal tag and passed to doClearGoals, after
 * which the shell loses its first child.
 */
#include "game/battle/BattleAmmo5.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/battle/BattleAmmo.h"
#include "game/battle/BattleCtrl.h"

#include <algorithm>
#include <vector>

namespace Tankorb {

void BattleAmmo5::Shoot(BattleAmmo& base) {
    ammo = engine::BehaviourRef<BattleAmmo>(&base);
    ammoEffectValid = true;
    // The template shows its visible part as its first child; the body's own mesh stays hidden.
    engine::MeshRenderer::setVisible(gameObject(), false);
}

void BattleAmmo5::onCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject)
        onContact(*collision.gameObject);
}

void BattleAmmo5::onTriggerEnter(engine::Collider& other) {
    onContact(other.gameObject());
}

void BattleAmmo5::onContact(engine::GameObject& other) {
    if (!ammoEffectValid || !other.tag().starts_with("kwib_goal"))
        return;
    // Cleared before the outcome is known, so a slow hit on a bomb also uses up the power and
    // later goals are ignored.
    ammoEffectValid = false;
    BattleCtrl* ctrl = BattleCtrl::inst();
    if (!ctrl)
        return;
    if (other.tag().starts_with("kwib_goal_bomb")) {
        if (BattleCtrl::CanBreakGlass(gameObject()))
            ctrl->doBombExplosion(other);
        return;
    }
    // Same tag exactly: "kwib_goal_wood" does not take "kwib_goal_wood_cone" along.
    std::vector<engine::GameObject*> same{&other};
    // The sphere is centred on the struck goal, not on the shell. An object with several colliders
    // can come back more than once, so the search below keeps it from being listed twice.
    if (auto* world = engine::PhysicsWorld::current())
        for (engine::Collider* c : world->overlapSphere(other.transform().position(), ctrl->ammo5Raduis)) {
            engine::GameObject* obj = &c->gameObject();
            if (obj->tag() == other.tag() && std::find(same.begin(), same.end(), obj) == same.end())
                same.push_back(obj);
        }
    ctrl->doClearGoals(same, transform().position());
    // The bomb branch has already returned, so a shell that met a bomb keeps this child.
    if (!gameObject().children().empty())
        scene().destroy(*gameObject().children().front());
}

} // namespace Tankorb

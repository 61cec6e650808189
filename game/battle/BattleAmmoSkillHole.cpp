/*
 * Shoot turns the body into a trigger, launches it and asks for the effect, which becomes a child
 * of the shell when it arrives and so travels with it. In flight, each goal or obstacle entering
 * the trigger is handed to BattleGoalInSkillHole, with the shell as its target.
 */
#include "game/battle/BattleAmmoSkillHole.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/battle/BattleAmmo.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleGoalInSkillHole.h"
#include "game/battle/BattleSkillHoleEffect.h"
#include "game/core/AssetNames.h"

namespace Tankorb {

void BattleAmmoSkillHole::Shoot(BattleAmmo& base) {
    ammo = engine::BehaviourRef<BattleAmmo>(&base);
    // A weightless, unstoppable trigger: it passes through the rack instead of bouncing.
    engine::Rigidbody& rb = BattleAmmo::BodyOf(gameObject());
    rb.setUseGravity(false);
    rb.setMass(1000000.0f);
    BattleAmmo::SetTrigger(gameObject(), true);
    if (BattleCtrl* ctrl = BattleCtrl::inst()) {
        rb.setVelocity(transform().forward() * ctrl->shootVelocitySkill);
        // Multiplies the present size instead of replacing it: a shell of 0.5 with a factor of 2
        // becomes 1.0.
        transform().setLocalScale(transform().localScale() * ctrl->ammoScaleSkill);
    }
    BattleAmmo::HideMeshes(gameObject());
    BattleAmmo::LoadBattleEffect(std::string(AssetNames::EFFECT_SKILL_HOLE),
                                 [self = engine::BehaviourRef<BattleAmmoSkillHole>(this)](auto effect) {
                                     BattleAmmoSkillHole* me = self.get();
                                     // A missing effect costs only the look; the trigger set up
                                     // above works without it.
                                     if (!me || !effect)
                                         return;
                                     engine::GameObject& made =
                                         me->scene().instantiate(*effect, &me->gameObject());
                                     made.transform().setLocalPosition(glm::vec3(0.0f));
                                     // The scale is relative to the shell: under a shell scaled to
                                     // 2, the effect comes out at 0.2 * 2 = 0.4.
                                     made.transform().setLocalScale(glm::vec3(skillEffectScale));
                                     made.addBehaviour<BattleSkillHoleEffect>();
                                 });
}

void BattleAmmoSkillHole::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& obj = other.gameObject();
    const std::string& tag = obj.tag();
    if (!tag.starts_with("kwib_goal") && !tag.starts_with("kwib_obstacle"))
        return;
    // An object may enter again or through another collider; the behaviour left by the first entry
    // keeps GoHole from running twice on it.
    if (obj.getBehaviour<BattleGoalInSkillHole>())
        return;
    obj.addBehaviour<BattleGoalInSkillHole>().GoHole(gameObject());
}

} // namespace Tankorb

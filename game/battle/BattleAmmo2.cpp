/*
 * A launch arms a one-shot flag, and the first struck object whose tag begins with "kwib_goal"
 * spends it on a blast; other contacts go to the shared reaction of BattleAmmo. The blast runs in
 * two stages. The sound plays at once, while the effect and the explosion force wait for the load
 * to answer.
 */
#include "game/battle/BattleAmmo2.h"

#include "engine/physics/Collision.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/battle/BattleAmmo.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleDisappear.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"

namespace Tankorb {

void BattleAmmo2::Shoot(BattleAmmo& base) {
    ammo = engine::BehaviourRef<BattleAmmo>(&base);
    ammoEffectValid = true;
}

void BattleAmmo2::onCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject)
        return;
    engine::GameObject& other = *collision.gameObject;
    // The goal that sets off the blast gets no ordinary reaction, and speed is not checked, so a
    // slow touch is enough.
    if (ammoEffectValid && other.tag().starts_with("kwib_goal")) {
        blast();
        return;
    }
    if (BattleAmmo* base = ammo.get())
        base->dealShootGoal(other);
}

void BattleAmmo2::blast() {
    // Cleared before the load starts, so a second goal struck while the effect is still loading
    // gets the ordinary reaction instead of another blast.
    ammoEffectValid = false;
    GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_AMMO2_EXPLOSION));
    // The explosion goes off with its effect, where the shell is when the effect arrives; it does
    // not happen if the effect never arrives or the shell is gone by then.
    BattleAmmo::LoadBattleEffect(std::string(AssetNames::EFFECT_AMMO2_EXPLOSION),
                                 [self = engine::BehaviourRef<BattleAmmo2>(this)](TemplatePtr effect) {
                                     BattleAmmo2* me = self.get();
                                     BattleCtrl* ctrl = BattleCtrl::inst();
                                     if (!me || !effect || !ctrl)
                                         return;
                                     engine::Transform& shell = me->transform();
                                     engine::GameObject& made =
                                         me->scene().instantiate(*effect, me->gameObject().parent());
                                     // The effect is made under the shell's parent, so local
                                     // values can be copied directly; doExplosion below takes the
                                     // world position instead.
                                     made.transform().setLocalPosition(shell.localPosition());
                                     // A shell scale of 0.4 gives an effect scale of 1.0.
                                     made.transform().setLocalScale(shell.localScale() * 2.5f);
                                     made.addBehaviour<BattleDisappear>().SetChangeScale(false);
                                     ctrl->doExplosion(shell.position(), ctrl->ammo2ExplosionForce,
                                                       ctrl->ammo2ExplosionRaduis, nullptr);
                                 });
}

} // namespace Tankorb

/*
 * Clears a goal in two stages. The update counts up to the start delay, then hides and halts the
 * goal, plays the sound and requests an effect template chosen by the goal's tag. When the
 * template answers, the effect is placed on the goal and BattleDisappear takes over its removal.
 */
#include "game/battle/BattleGoalInAmmo5Clear.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleDisappear.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"

namespace Tankorb {

void BattleGoalInAmmo5Clear::SetStartDelay(float delay, float /*duration*/) {
    time_ = 0.0f;
    delay_ = delay;
}

void BattleGoalInAmmo5Clear::update() {
    // The clock doubles as the done mark: the update that passes the delay starts the clearing,
    // and later ones stop here. With a delay of 0.5 and frames of 0.2 s it starts on the third, at
    // 0.6.
    if (time_ > delay_)
        return;
    time_ += static_cast<float>(engine::Engine::get().time().deltaTime());
    if (time_ > delay_)
        startClear();
}

void BattleGoalInAmmo5Clear::startClear() {
    engine::GameObject& goal = gameObject();
    engine::MeshRenderer::setVisible(goal, false);
    if (auto* rb = goal.getBehaviour<engine::Rigidbody>()) {
        rb->setVelocity(glm::vec3(0.0f));
        rb->setUseGravity(false);
    }
    GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_AMMO5_DISAPPEARANCE));
    GameCtrl* gc = GameCtrl::inst();
    if (gc == nullptr)
        return;
    const std::string effectName(goal.tag().ends_with("cone") ? AssetNames::EFFECT_AMMO5_DIS_CONE
                                                              : AssetNames::EFFECT_AMMO5_DIS);
    // The goal may be destroyed before the template answers, so the callback holds a reference it
    // can test instead of a bare this.
    engine::BehaviourRef<BattleGoalInAmmo5Clear> self(this);
    gc->GetBattleEffectPrefab(effectName, [self, effectName](const TemplatePtr& effect) {
        BattleGoalInAmmo5Clear* clear = self.get();
        if (clear == nullptr)
            return;
        engine::GameObject& obj = clear->gameObject();
        if (effect) {
            engine::GameObject& e = obj.scene().instantiate(*effect, &obj);
            e.transform().setLocalPosition(glm::vec3(0.0f));
            e.transform().setLocalScale(glm::vec3(0.55f));
        } else {
            // The goal is cleared all the same: it is already hidden and must not keep the chapter open.
            engine::log("BattleGoalInAmmo5Clear: no effect " + effectName);
        }
        if (obj.getBehaviour<BattleDisappear>() != nullptr)
            return; // already fading (and counted) by another removal
        float duration = BattleCtrl::inst() != nullptr ? BattleCtrl::inst()->ammo5ClearDuration : 0.0f;
        // Scaling stays off because the effect sits under the goal and would shrink with it.
        // Without a controller the duration is 0, which SetDuration ignores.
        obj.addBehaviour<BattleDisappear>().SetChangeScale(false).SetDuration(duration);
    });
}

} // namespace Tankorb

// The hole skill shell (kind 10): a slow, weightless, invisible trigger that flies along the aim
// with the "Effect_Skill_Hole" whirl on it and swallows every goal and obstacle it passes, until
// it reaches the ground.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ObjectHandle.h"

namespace Tankorb {

class BattleAmmo;

class BattleAmmoSkillHole : public engine::Behaviour {
public:
    static constexpr float skillEffectScale = 0.2f;

    engine::BehaviourRef<BattleAmmo> ammo;

    // The launch after BattleAmmo::Shoot's own.
    void Shoot(BattleAmmo& ammo);

    void onTriggerEnter(engine::Collider& other) override;
};

} // namespace Tankorb

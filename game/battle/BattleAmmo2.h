// The blasting shell (kind 2): the first goal it strikes, of any kind, sets off one explosion
// at the shell, with the "Effect_Ammo_2_explosion" effect; afterwards it is a plain shell.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ObjectHandle.h"

namespace Tankorb {

class BattleAmmo;

class BattleAmmo2 : public engine::Behaviour {
public:
    engine::BehaviourRef<BattleAmmo> ammo;
    // True from the launch until the blast.
    bool ammoEffectValid = false;

    // The launch set-up BattleAmmo::Shoot does when it adds this behaviour.
    void Shoot(BattleAmmo& ammo);

    void onCollisionEnter(const engine::Collision& collision) override;

private:
    void blast();
};

} // namespace Tankorb

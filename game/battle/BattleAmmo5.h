// The tandem shell (kind 5): the first goal it touches is cleared together with every goal of
// exactly the same tag near it, one after another; a bomb is set off instead when the shell is
// fast. It never breaks glass, knocks or blasts otherwise.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ObjectHandle.h"

namespace Tankorb {

class BattleAmmo;

class BattleAmmo5 : public engine::Behaviour {
public:
    engine::BehaviourRef<BattleAmmo> ammo;
    // True from the launch until the first goal contact.
    bool ammoEffectValid = false;

    void Shoot(BattleAmmo& ammo);

    void onCollisionEnter(const engine::Collision& collision) override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    void onContact(engine::GameObject& other);
};

} // namespace Tankorb

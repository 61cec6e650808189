// The carrying shell (kind 3): every goal it strikes picks up the goals around the shell, which
// ride along under it; when the shell comes to rest it drops them all where it lies.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ObjectHandle.h"

namespace Tankorb {

class BattleAmmo;

class BattleAmmo3 : public engine::Behaviour {
public:
    engine::BehaviourRef<BattleAmmo> ammo;
    // True from the launch until the shell comes to rest.
    bool ammoEffectValid = false;

    void Shoot(BattleAmmo& ammo);

    void onCollisionEnter(const engine::Collision& collision) override;
    // The rest check: once the shell is slow, the carried goals are released.
    void fixedUpdate() override;

private:
    void pickUp(engine::GameObject& struck);
    void release();
};

} // namespace Tankorb

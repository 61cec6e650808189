// The plain shell (kind 1, and any kind number without a power of its own): every collision it
// starts gets the ordinary reaction of its BattleAmmo.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ObjectHandle.h"

namespace Tankorb {

class BattleAmmo;

class BattleAmmo1 : public engine::Behaviour {
public:
    // The BattleAmmo of the same body (a handle: the two are destroyed with the body).
    engine::BehaviourRef<BattleAmmo> ammo;

    void onCollisionEnter(const engine::Collision& collision) override;
};

} // namespace Tankorb

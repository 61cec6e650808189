// One part of the twin shell (kind 4): two bodies under one root, joined by a fixed joint on
// child "1", spinning about the root's forward axis in flight. The first contact with anything
// but a temporary piece splits them; a goal also stops the spin, the ground does not.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ObjectHandle.h"

namespace Tankorb {

class BattleAmmo;

class BattleAmmo4 : public engine::Behaviour {
public:
    engine::BehaviourRef<BattleAmmo> ammo;

    // Faces the part along the root, launches it and starts the root's spin (once per root).
    void Shoot(BattleAmmo& ammo);

    void onCollisionEnter(const engine::Collision& collision) override;
};

} // namespace Tankorb

/*
 * Forwards collisions to the shared goal reaction; without a live BattleAmmo or a struck object
 * nothing happens.
 */
#include "game/battle/BattleAmmo1.h"

#include "engine/physics/Collision.h"
#include "game/battle/BattleAmmo.h"

namespace Tankorb {

void BattleAmmo1::onCollisionEnter(const engine::Collision& collision) {
    if (BattleAmmo* base = ammo.get(); base && collision.gameObject)
        base->dealShootGoal(*collision.gameObject);
}

} // namespace Tankorb

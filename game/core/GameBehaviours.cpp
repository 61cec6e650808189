/*
 * Registers GameCtrl with the engine's behaviour registry under the name "GameCtrl".
 */
#include "game/core/GameBehaviours.h"

#include "engine/scene/BehaviourRegistry.h"
#include "game/core/GameCtrl.h"

namespace Tankorb {

void RegisterGameBehaviours() {
    engine::BehaviourRegistry::add<GameCtrl>("GameCtrl");
}

} // namespace Tankorb

/*
 * Binds the type names used in scene data to behaviour classes.
 */
#include "game/battle/SceneBehaviours.h"

#include "engine/render/ParticleEffect.h"
#include "engine/scene/BehaviourRegistry.h"
#include "game/battle/Movement.h"
#include "game/battle/ShadowProjector.h"
#include "game/battle/TurnAround.h"
#include "game/battle/TurnRound.h"

namespace Tankorb {

void RegisterSceneBehaviours() {
    // The string is the key that data refers to, so it must stay unchanged even if the class is
    // renamed.
    engine::BehaviourRegistry::add<Movement>("Movement");
    engine::BehaviourRegistry::add<TurnRound>("TurnRound");
    engine::BehaviourRegistry::add<TurnAround>("TurnAround");
    engine::BehaviourRegistry::add<ShadowProjector>("ShadowProjector");
    engine::ParticleEffect::registerBehaviour();
}

} // namespace Tankorb

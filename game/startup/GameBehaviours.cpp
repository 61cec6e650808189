/*
 * Adds the physics, controller, battle and scene behaviours to the engine's registry, where the
 * strings are the names the types are found by, and then lets GameStartup::Install fill the hooks.
 */
#include "game/startup/GameBehaviours.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/BehaviourRegistry.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleGround.h"
#include "game/battle/SceneBehaviours.h"
#include "game/core/GameCtrl.h"
#include "game/startup/GameStartup.h"

namespace Tankorb {

void RegisterGameBehaviours() {
    engine::PhysicsWorld::registerBehaviours();
    engine::BehaviourRegistry::add<GameCtrl>("GameCtrl");
    engine::BehaviourRegistry::add<BattleCtrl>("BattleCtrl");
    engine::BehaviourRegistry::add<BattleGround>("BattleGround");
    RegisterSceneBehaviours();
    GameStartup::Install();
}

} // namespace Tankorb

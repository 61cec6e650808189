/*
 * Spins its object about its own Y axis, scaled by frame time so the speed ignores the frame rate.
 */
#include "game/battle/BattleSkillRobotEffect.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace Tankorb {

void BattleSkillRobotEffect::update() {
    const float dt = static_cast<float>(engine::Engine::get().time().deltaTime());
    transform().rotate(glm::vec3(0.0f, turnSpeed * dt, 0.0f), engine::Space::Self);
}

} // namespace Tankorb

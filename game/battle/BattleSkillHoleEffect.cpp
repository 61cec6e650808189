#include "game/battle/BattleSkillHoleEffect.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace Tankorb {

void BattleSkillHoleEffect::awake() {
    engine::Transform& t = transform();
    endScale = t.localScale();
    t.setLocalScale(endScale * scaleFrom);
    speedScale = (endScale - t.localScale()) / duration;
}

void BattleSkillHoleEffect::update() {
    if (timeCount >= duration)
        return;
    const float dt = static_cast<float>(engine::Engine::get().time().deltaTime());
    // The last frame's step is cut to what is left of the grow-in, so it ends at endScale exactly.
    const float step = std::min(dt, duration - timeCount);
    timeCount += dt;
    transform().setLocalScale(transform().localScale() + speedScale * step);
}

} // namespace Tankorb

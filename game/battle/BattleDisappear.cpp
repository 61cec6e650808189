/*
 * Runs the last seconds of a removed object. Creation takes the lifetime from the live controller
 * and credits a wooden or stone goal to the lab tasks. Each update then adds the frame time,
 * shrinks the object if asked, and destroys it once the lifetime is reached.
 */
#include "game/battle/BattleDisappear.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/battle/BattleCtrl.h"
#include "game/player/PlayerLabTask.h"

#include <algorithm>

namespace Tankorb {

void BattleDisappear::awake() {
    if (BattleCtrl* ctrl = BattleCtrl::inst())
        durationDisapear = ctrl->durationDisappear;
    times = 0.0f;
    // "kwib_goal_wood" also covers "kwib_goal_wood_cone".
    const std::string& tag = gameObject().tag();
    if (tag.starts_with("kwib_goal_wood"))
        PlayerLabTask::AddAmount(PlayerLabTask::WOOD, 1);
    else if (tag.starts_with("kwib_goal_stone"))
        PlayerLabTask::AddAmount(PlayerLabTask::WALL, 1);
}

void BattleDisappear::update() {
    const auto dt = static_cast<float>(engine::Engine::get().time().deltaTime());
    if (isChangeScale) {
        // Moves the scale toward zero by the fraction dt x duration of what is left (clamped, as
        // a linear interpolation is).
        const float t = std::clamp(dt * durationDisapear, 0.0f, 1.0f);
        // The fraction applies to what is left, so the scale decays exponentially and a longer
        // duration shrinks faster: with 2 seconds, a frame of 0.02 s removes 4 percent.
        engine::Transform& tr = transform();
        tr.setLocalScale(tr.localScale() * (1.0f - t));
    }
    times += dt;
    if (times >= durationDisapear)
        scene().destroy(gameObject());
}

BattleDisappear& BattleDisappear::SetChangeScale(bool change) {
    isChangeScale = change;
    return *this;
}

BattleDisappear& BattleDisappear::SetDuration(float duration) {
    if (duration > 0.0f)
        durationDisapear = duration;
    return *this;
}

} // namespace Tankorb

// A goal cleared by a kind-5 shell: after `delay` seconds its mesh is hidden, it stops moving,
// the clearing effect appears on it and it fades out in BattleCtrl::ammo5ClearDuration seconds.
#pragma once

#include "engine/scene/Behaviour.h"

namespace Tankorb {

class BattleGoalInAmmo5Clear : public engine::Behaviour {
public:
    // `duration` is accepted for the callers' sake and not used: the fade time comes from the
    // controller's ammo5ClearDuration.
    void SetStartDelay(float delay, float duration);
    [[nodiscard]] float delay() const { return delay_; }
    [[nodiscard]] float time() const { return time_; }

    void update() override;

private:
    void startClear();

    float delay_ = 0.0f;
    float time_ = 0.0f;
    bool started_ = false;
};

} // namespace Tankorb

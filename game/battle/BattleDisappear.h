// The fade-out of every removed piece, shell and effect: optionally shrinks the object toward
// zero scale while it lives, and destroys it (with everything below it) after
// `durationDisapear` seconds. Removing a wooden or stone goal counts for the lab tasks.
#pragma once

#include "engine/scene/Behaviour.h"

namespace Tankorb {

class BattleDisappear : public engine::Behaviour {
public:
    bool isChangeScale = true;
    float durationDisapear = 3.0f; // replaced by BattleCtrl::durationDisappear at creation
    float times = 0.0f;

    void awake() override;
    void update() override;

    // Both return this behaviour so that they can be chained.
    BattleDisappear& SetChangeScale(bool change);
    // Values <= 0 are ignored.
    BattleDisappear& SetDuration(float duration);
};

} // namespace Tankorb

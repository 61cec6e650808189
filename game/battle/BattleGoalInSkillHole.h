// A goal or obstacle swallowed by the hole skill: it rides under the hole without a rigid body
// or collider, circles the hole's forward axis and spirals into its centre while it fades out.
// Disabled by the hole when the hole reaches the ground: the piece then finishes fading in place.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ObjectHandle.h"

namespace Tankorb {

class BattleGoalInSkillHole : public engine::Behaviour {
public:
    // The swallowing hole; the piece stops circling once it is gone.
    engine::ObjectHandle<engine::GameObject> hole;
    float turnSpeed = 60.0f;       // degrees per second; replaced by BattleCtrl::turnSpeedInHole
    float durationDisapear = 3.0f; // seconds; replaced by BattleCtrl::durationInHole

    // Takes the piece into `hole` (does not own it) and returns this behaviour.
    BattleGoalInSkillHole& GoHole(engine::GameObject& hole);

    void update() override;
};

} // namespace Tankorb

// A goal or obstacle gathered by the robot skill: it rides under the whirl's centre ("skill"),
// turns about the centre's vertical at a speed growing with its height, and is flung outward
// and upward to fall back, until the robot routine destroys the centre with everything on it.
#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/ObjectHandle.h"

#include <glm/glm.hpp>

namespace Tankorb {

class BattleGoalInSkillRobot : public engine::Behaviour {
public:
    engine::ObjectHandle<engine::GameObject> hole;
    float turnSpeed = -5.0f; // degrees per second at the lowest height
    float realTurnSpeed = 0.0f;
    float leaveSpeed = 1.0f;
    glm::vec3 upSpeed{0.0f, 2.0f, 0.0f};
    glm::vec3 velocityV{0.0f};
    bool calcAll = false;

    // The extents of the gathered set, in the local frame of the pieces before the move.
    static inline float yMax = -1000000.0f;
    static inline float yMin = 1000000.0f;
    static inline float distMax = 0.0f;

    // Takes the piece into `hole` (does not own it), widening the extents, and returns this.
    BattleGoalInSkillRobot& GoHole(engine::GameObject& hole);
    // The piece's whirl speeds from its height under the hole and the extents.
    void Calc();
    // Empties the extents before a gathering.
    static void Reset();

    void update() override;
};

} // namespace Tankorb

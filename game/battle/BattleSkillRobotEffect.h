// The robots' carrier: turns about its own up axis at turnSpeed degrees per second.
#pragma once

#include "engine/scene/Behaviour.h"

namespace Tankorb {

class BattleSkillRobotEffect : public engine::Behaviour {
public:
    static constexpr float turnSpeed = -120.0f;

    void update() override;
};

} // namespace Tankorb

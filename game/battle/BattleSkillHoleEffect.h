// The hole's whirl effect: grows in linearly from scaleFrom of its size to its full size over
// `duration` seconds.
#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/glm.hpp>

namespace Tankorb {

class BattleSkillHoleEffect : public engine::Behaviour {
public:
    static constexpr float duration = 0.5f;
    static constexpr float scaleFrom = 0.4f;

    glm::vec3 endScale{1.0f};
    glm::vec3 speedScale{0.0f}; // scale units per second
    float timeCount = 0.0f;

    void awake() override;
    void update() override;
};

} // namespace Tankorb

// Shakes the main camera up and down for a while (the robot skill's landing). The behaviour sits
// on the camera; Shake() adds it on first use, which records the camera's rest position.
#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/glm.hpp>

namespace Tankorb {

class BattleShakeCamera : public engine::Behaviour {
public:
    // The camera's world position when the behaviour was added.
    glm::vec3 orignalPos{0.0f};

    void awake() override;

    // Shakes the camera tagged "MainCamera" for `seconds` by up to `magnitude` units, fading
    // linearly, then puts it back at its rest position. Without a main camera nothing happens.
    // Shakes started while one runs run side by side.
    static void Shake(float seconds, float magnitude);

private:
    engine::Task shakeRoutine(float seconds, float magnitude);
};

} // namespace Tankorb

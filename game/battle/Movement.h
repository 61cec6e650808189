// Moves a scene object back and forth along its local axes: the moving goals and obstacles of the
// chapter templates. Each axis that has both a speed and a range travels between base - range and
// base + range, turning at each end; motion starts `delaySeconds` after the behaviour starts.
// Template properties carry the field names: {"type": "Movement", "moveInX": true, "rangeX": 0.3,
// "speedX": 0.2, "delaySeconds": 0.5}.
#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/glm.hpp>

namespace Tankorb {

class Movement : public engine::Behaviour {
public:
    glm::vec3 basePos{0.0f}; // local position when the behaviour started
    float delaySeconds = 0.1f;
    bool moveInX = false;
    bool moveInY = false;
    bool moveInZ = false;
    // Half-width of the travel on each axis (its absolute value is used).
    float rangeX = 0.0f;
    float rangeY = 0.0f;
    float rangeZ = 0.0f;
    // Signed units per second; the sign flips at each end.
    float speedX = 0.0f;
    float speedY = 0.0f;
    float speedZ = 0.0f;
    // Lower and upper end of the travel on each axis, set when the behaviour starts.
    float endX1 = 0.0f;
    float endX2 = 0.0f;
    float endY1 = 0.0f;
    float endY2 = 0.0f;
    float endZ1 = 0.0f;
    float endZ2 = 0.0f;
    bool isMoving = false;

    // Reads the fields of the same names; a member of the wrong kind throws.
    void load(const nlohmann::json& props, engine::JsonReader& in, const std::string& at) override;
    // Records the base, works out the ends and starts the delay.
    void start() override;
    void update() override;

private:
    engine::Task waitThenMove(double seconds);
};

} // namespace Tankorb

// Turns an object continuously about its local axes, optionally reversing every
// `turnBackSeconds` (the spinning two-part shell of kind 4). Template properties carry the field
// names: {"type": "TurnRound", "angleSpeedZ": 540, "turnBackSeconds": 3}.
#pragma once

#include "engine/scene/Behaviour.h"

#include <glm/glm.hpp>

namespace Tankorb {

class TurnRound : public engine::Behaviour {
public:
    // Degrees per second about each local axis.
    float angleSpeedX = 0.0f;
    float angleSpeedY = 0.0f;
    float angleSpeedZ = 0.0f;
    // Seconds between reversals of all three speeds; 0 = never (its absolute value is used).
    float turnBackSeconds = 0.0f;
    // The current Euler angles in degrees, not wrapped.
    glm::vec3 angleRot{0.0f};

    // Reads the fields of the same names ("angleRot" is taken from the object at start); a
    // member of the wrong kind throws.
    void load(const nlohmann::json& props, engine::JsonReader& in, const std::string& at) override;
    void start() override;
    void update() override;

private:
    engine::Task turnBackLoop(double seconds);
};

} // namespace Tankorb

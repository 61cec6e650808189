// Turns an object about its own up axis at a constant speed (the tank shown on the main screen).
// Template property: {"type": "TurnAround", "speed": 30}.
#pragma once

#include "engine/scene/Behaviour.h"

namespace Tankorb {

class TurnAround : public engine::Behaviour {
public:
    float speed = 30.0f; // degrees per second

    // Reads "speed"; a value that is not a number throws.
    void load(const nlohmann::json& props, engine::JsonReader& in, const std::string& at) override;
    void update() override;

    void SetSpeed(float s);
};

} // namespace Tankorb

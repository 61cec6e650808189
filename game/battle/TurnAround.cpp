/*
 * Turns its object about its own Y axis by speed times frame time: at 30, a full turn takes 12
 * seconds. A new speed counts from the next update, and a negative one reverses the direction.
 */
#include "game/battle/TurnAround.h"

#include "engine/util/JsonReader.h"

#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Transform.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Tankorb {

void TurnAround::load(const nlohmann::json& props, engine::JsonReader& in, const std::string& at) {
    if (!in.object(props, at))
        return;
    in.number(props, "speed", at, speed);
}

void TurnAround::update() {
    const float dt = static_cast<float>(engine::Engine::get().time().deltaTime());
    transform().rotate(glm::vec3(0.0f, speed * dt, 0.0f), engine::Space::Self);
}

void TurnAround::SetSpeed(float s) {
    speed = s;
}

} // namespace Tankorb

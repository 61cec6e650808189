#include "game/battle/TurnAround.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Tankorb {

void TurnAround::load(const nlohmann::json& props) {
    if (!props.is_object())
        return;
    if (auto it = props.find("speed"); it != props.end()) {
        if (!it->is_number())
            throw std::invalid_argument("TurnAround \"speed\" must be a number");
        speed = it->get<float>();
    }
}

void TurnAround::update() {
    const float dt = static_cast<float>(engine::Engine::get().time().deltaTime());
    transform().rotate(glm::vec3(0.0f, speed * dt, 0.0f), engine::Space::Self);
}

void TurnAround::SetSpeed(float s) {
    speed = s;
}

} // namespace Tankorb

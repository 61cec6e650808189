#include "game/battle/TurnRound.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace Tankorb {
namespace {
void readFloat(const nlohmann::json& props, const char* key, float& out) {
    auto it = props.find(key);
    if (it == props.end())
        return;
    if (!it->is_number())
        throw std::invalid_argument(std::string("TurnRound \"") + key + "\" must be a number");
    out = it->get<float>();
}
} // namespace

void TurnRound::load(const nlohmann::json& props) {
    if (!props.is_object())
        return;
    readFloat(props, "angleSpeedX", angleSpeedX);
    readFloat(props, "angleSpeedY", angleSpeedY);
    readFloat(props, "angleSpeedZ", angleSpeedZ);
    readFloat(props, "turnBackSeconds", turnBackSeconds);
}

void TurnRound::start() {
    angleRot = transform().localEulerAngles();
    turnBackSeconds = std::fabs(turnBackSeconds);
    if (turnBackSeconds > 0.0f)
        startTask(turnBackLoop(turnBackSeconds));
}

engine::Task TurnRound::turnBackLoop(double seconds) {
    for (;;) {
        co_await engine::seconds(seconds);
        angleSpeedX = -angleSpeedX;
        angleSpeedY = -angleSpeedY;
        angleSpeedZ = -angleSpeedZ;
    }
}

void TurnRound::update() {
    const float dt = static_cast<float>(engine::Engine::get().time().deltaTime());
    angleRot += glm::vec3(angleSpeedX, angleSpeedY, angleSpeedZ) * dt;
    transform().setLocalEulerAngles(angleRot);
}

} // namespace Tankorb

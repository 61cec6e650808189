/*
 * Integrates three angular speeds into Euler angles kept by the behaviour itself, while an
 * optional endless task flips the speeds' signs at a fixed interval.
 */
#include "game/battle/TurnRound.h"

#include "engine/util/JsonReader.h"

#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace Tankorb {
void TurnRound::load(const nlohmann::json& props, engine::JsonReader& in, const std::string& at) {
    if (!in.object(props, at))
        return;
    in.number(props, "angleSpeedX", at, angleSpeedX);
    in.number(props, "angleSpeedY", at, angleSpeedY);
    in.number(props, "angleSpeedZ", at, angleSpeedZ);
    in.number(props, "turnBackSeconds", at, turnBackSeconds);
}

void TurnRound::start() {
    // The running angles are seeded once and never read back from the transform, so they can grow
    // past 360 degrees without jumps.
    angleRot = transform().localEulerAngles();
    turnBackSeconds = std::fabs(turnBackSeconds);
    // Zero starts no task, so the turn never reverses. With 540 degrees per second and 3 seconds,
    // it turns about 1620 degrees one way, then back.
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

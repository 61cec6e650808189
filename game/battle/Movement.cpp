/*
 * Bounces an object between two ends on each enabled axis. Starting fixes the ends around the
 * object's current local position and launches a delay task; until that task sets isMoving,
 * update() does nothing. Afterwards each frame advances the axes independently and writes the
 * position back once.
 */
#include "game/battle/Movement.h"

#include "engine/util/JsonReader.h"

#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace Tankorb {
namespace {
// One axis: an idle axis (no speed or no range) is switched off; the range is made positive.
void prepareAxis(bool& moveIn, float& range, float speed, float base, float& end1, float& end2) {
    // Switching the axis off here spares update() the idle case. For the others, base 1.0 and
    // range -0.3 give the ends 0.7 and 1.3.
    if (speed == 0.0f || range == 0.0f)
        moveIn = false;
    range = std::fabs(range);
    end1 = base - range;
    end2 = base + range;
}

void stepAxis(float& coordinate, float& speed, float end1, float end2, float dt) {
    // Overshoot is cut to the end before the speed flips; otherwise the next, shorter step might
    // still lie outside and flip it again. From 1.28 at speed 0.2, a step of 0.2 seconds reaches
    // 1.32, which becomes 1.3 with speed -0.2.
    coordinate += speed * dt;
    if (coordinate <= end1) {
        coordinate = end1;
        speed = -speed;
    } else if (coordinate >= end2) {
        coordinate = end2;
        speed = -speed;
    }
}
} // namespace

void Movement::load(const nlohmann::json& props, engine::JsonReader& in, const std::string& at) {
    if (!in.object(props, at))
        return;
    in.number(props, "delaySeconds", at, delaySeconds);
    in.boolean(props, "moveInX", at, moveInX);
    in.boolean(props, "moveInY", at, moveInY);
    in.boolean(props, "moveInZ", at, moveInZ);
    in.number(props, "rangeX", at, rangeX);
    in.number(props, "rangeY", at, rangeY);
    in.number(props, "rangeZ", at, rangeZ);
    in.number(props, "speedX", at, speedX);
    in.number(props, "speedY", at, speedY);
    in.number(props, "speedZ", at, speedZ);
}

void Movement::start() {
    basePos = transform().localPosition();
    prepareAxis(moveInX, rangeX, speedX, basePos.x, endX1, endX2);
    prepareAxis(moveInY, rangeY, speedY, basePos.y, endY1, endY2);
    prepareAxis(moveInZ, rangeZ, speedZ, basePos.z, endZ1, endZ2);
    startTask(waitThenMove(delaySeconds));
}

engine::Task Movement::waitThenMove(double seconds) {
    co_await engine::seconds(seconds);
    isMoving = true;
}

void Movement::update() {
    if (!isMoving)
        return;
    const float dt = static_cast<float>(engine::Engine::get().time().deltaTime());
    // Starts from the current position, so axes that are switched off keep whatever value they
    // have.
    glm::vec3 p = transform().localPosition();
    if (moveInX)
        stepAxis(p.x, speedX, endX1, endX2, dt);
    if (moveInY)
        stepAxis(p.y, speedY, endY1, endY2, dt);
    if (moveInZ)
        stepAxis(p.z, speedZ, endZ1, endZ2, dt);
    transform().setLocalPosition(p);
}

} // namespace Tankorb

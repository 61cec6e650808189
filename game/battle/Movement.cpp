#include "game/battle/Movement.h"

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
        throw std::invalid_argument(std::string("Movement \"") + key + "\" must be a number");
    out = it->get<float>();
}

void readBool(const nlohmann::json& props, const char* key, bool& out) {
    auto it = props.find(key);
    if (it == props.end())
        return;
    if (!it->is_boolean())
        throw std::invalid_argument(std::string("Movement \"") + key + "\" must be true or false");
    out = it->get<bool>();
}

// One axis: an idle axis (no speed or no range) is switched off; the range is made positive.
void prepareAxis(bool& moveIn, float& range, float speed, float base, float& end1, float& end2) {
    if (speed == 0.0f || range == 0.0f)
        moveIn = false;
    range = std::fabs(range);
    end1 = base - range;
    end2 = base + range;
}

void stepAxis(float& coordinate, float& speed, float end1, float end2, float dt) {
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

void Movement::load(const nlohmann::json& props) {
    if (!props.is_object())
        return;
    readFloat(props, "delaySeconds", delaySeconds);
    readBool(props, "moveInX", moveInX);
    readBool(props, "moveInY", moveInY);
    readBool(props, "moveInZ", moveInZ);
    readFloat(props, "rangeX", rangeX);
    readFloat(props, "rangeY", rangeY);
    readFloat(props, "rangeZ", rangeZ);
    readFloat(props, "speedX", speedX);
    readFloat(props, "speedY", speedY);
    readFloat(props, "speedZ", speedZ);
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

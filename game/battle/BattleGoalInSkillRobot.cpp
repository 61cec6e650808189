#include "game/battle/BattleGoalInSkillRobot.h"

#include "engine/runtime/Engine.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/battle/Movement.h"
#include "game/battle/TurnAround.h"

#include <algorithm>
#include <cmath>

namespace Tankorb {

namespace {

// Below this a span of the extents counts as none (all pieces at one height, the top at zero,
// every piece at the centre).
constexpr float kTiny = 1e-5f;

engine::StaticState::Registrar resetExtents{[] { BattleGoalInSkillRobot::Reset(); }};

} // namespace

void BattleGoalInSkillRobot::Reset() {
    yMax = -1000000.0f;
    yMin = 1000000.0f;
    distMax = 0.0f;
}

BattleGoalInSkillRobot& BattleGoalInSkillRobot::GoHole(engine::GameObject& h) {
    engine::GameObject& self = gameObject();
    // The extents come from the placement under the former parent, before the move.
    const glm::vec3 before = self.transform().localPosition();
    distMax = std::max(distMax, glm::length(before));
    yMax = std::max(yMax, before.y);
    yMin = std::min(yMin, before.y);

    hole = h.handle();
    self.setParent(&h, true);
    // The body stays (the pieces still knock each other about) but no longer falls by itself.
    if (auto* rb = self.getBehaviour<engine::Rigidbody>()) {
        rb->setUseGravity(false);
        rb->setVelocity(glm::vec3(0.0f));
    }
    for (engine::Collider* c : self.getBehaviours<engine::Collider>())
        c->setIsTrigger(false);
    if (auto* turn = self.getBehaviour<TurnAround>())
        scene().destroy(*turn);
    if (auto* move = self.getBehaviour<Movement>())
        scene().destroy(*move);
    return *this;
}

void BattleGoalInSkillRobot::Calc() {
    const float y = transform().localPosition().y;
    // Turn speed: the factor runs from 1 at the lowest piece to 41 at the highest. The height is
    // read under the centre while the extents were taken under the former parent, so the
    // fraction is kept within [0, 1]; with every piece at one height all turn at the base speed.
    const float span = yMax - yMin;
    const float fraction = span > kTiny ? std::clamp((y - yMin) / span, 0.0f, 1.0f) : 0.0f;
    realTurnSpeed = turnSpeed * (fraction * 40.0f + 1.0f);
    // Lift: full at the bottom, none at the top. With the top at zero height (every piece at or
    // below the centre) all pieces get the full lift.
    velocityV = std::fabs(yMax) > kTiny ? upSpeed * (1.0f - y / yMax) : upSpeed;
    calcAll = true;
}

void BattleGoalInSkillRobot::update() {
    engine::GameObject* h = hole.get();
    if (!h || !calcAll)
        return;
    const float dt = static_cast<float>(engine::Engine::get().time().deltaTime());
    engine::Transform& t = transform();
    t.rotateAround(h->transform().position(), glm::vec3(0.0f, 1.0f, 0.0f), realTurnSpeed * dt);

    const glm::vec3 local = t.localPosition();
    const glm::vec3 flat(local.x, 0.0f, local.z);
    const float flatLength = glm::length(flat);
    glm::vec3 radial(0.0f);
    // A piece right on the vertical through the centre has no outward direction: it only rises
    // and falls. With every piece at the centre (distMax 0) the outward speed is leaveSpeed.
    if (flatLength > kTiny) {
        const float spread = distMax > kTiny ? glm::length(local) * 5.0f / distMax : 0.0f;
        radial = flat / flatLength * (spread + 1.0f) * leaveSpeed;
    }
    const glm::vec3 step = velocityV + radial;
    glm::vec3 gravity(0.0f, -9.81f, 0.0f);
    if (auto* world = engine::PhysicsWorld::current())
        gravity = world->gravity();
    velocityV += gravity * dt;
    t.setLocalPosition(local + step * dt);
}

} // namespace Tankorb

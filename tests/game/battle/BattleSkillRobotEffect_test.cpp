#include "game/battle/BattleSkillRobotEffect.h"
#include "support/EngineFixture.h"

#include <cmath>

using namespace Tankorb;

namespace {

class BattleSkillRobotEffectTest : public testsupport::EngineFixture {};

TEST_F(BattleSkillRobotEffectTest, TurnsAboutItsOwnUpAxisInPlace) {
    engine::GameObject& carrier = scene().createObject("carrier");
    carrier.transform().setPosition({1, 2, 3});
    carrier.transform().setEulerAngles({30, 0, 10}); // tilted: its up is not the world's
    const glm::vec3 up = carrier.transform().up();
    const glm::vec3 forward = carrier.transform().forward();
    carrier.addBehaviour<BattleSkillRobotEffect>();
    runFrames(30); // half a second
    EXPECT_LT(glm::distance(carrier.transform().position(), glm::vec3(1, 2, 3)), 1e-5f);
    EXPECT_LT(glm::distance(carrier.transform().up(), up), 1e-4f);
    const glm::vec3 now = carrier.transform().forward();
    const float turned = glm::degrees(std::acos(glm::clamp(glm::dot(now, forward), -1.0f, 1.0f)));
    EXPECT_NEAR(turned, std::fabs(BattleSkillRobotEffect::turnSpeed) * 0.5f, 0.5f);
    // The sign: a negative speed turns forward toward the object's left (-right) side.
    EXPECT_LT(glm::dot(glm::cross(forward, now), up), 0.0f);
}

} // namespace

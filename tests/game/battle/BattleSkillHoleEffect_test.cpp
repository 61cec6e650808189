/*
 * A growth effect put on an object scaled to 0.2 takes that scale as its end size, drops at once
 * to a fraction of it and climbs back frame by frame.
 */
#include "game/battle/BattleSkillHoleEffect.h"
#include "support/EngineFixture.h"

using namespace Tankorb;

namespace {

class BattleSkillHoleEffectTest : public testsupport::EngineFixture {};

TEST_F(BattleSkillHoleEffectTest, GrowsInLinearlyOverHalfASecondAndStops) {
    engine::GameObject& whirl = scene().createObject("whirl");
    whirl.transform().setLocalScale(glm::vec3(0.2f));
    auto& grow = whirl.addBehaviour<BattleSkillHoleEffect>();
    EXPECT_EQ(grow.endScale, glm::vec3(0.2f));
    EXPECT_NEAR(whirl.transform().localScale().x, 0.2f * BattleSkillHoleEffect::scaleFrom, 1e-6f);
    runFrames(15); // a quarter second: half way
    // 0.2 * 0.7 = 0.14; the tolerance of 0.004 is one frame's growth, 0.12 / 30.
    EXPECT_NEAR(whirl.transform().localScale().x, 0.2f * (0.4f + 0.6f * 0.5f), 0.004f);
    runFrames(16);
    EXPECT_NEAR(whirl.transform().localScale().x, 0.2f, 1e-5f);
    runFrames(30);
    EXPECT_NEAR(whirl.transform().localScale().x, 0.2f, 1e-5f) << "it stops at its full size";
    EXPECT_NEAR(whirl.transform().localScale().z, 0.2f, 1e-5f);
}

} // namespace

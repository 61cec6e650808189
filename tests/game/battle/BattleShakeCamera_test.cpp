// BattleShakeCamera: the vertical, fading shake of the main camera, its rest position restored
// at the end, and two shakes at once.
#include "game/battle/BattleShakeCamera.h"

#include "support/EngineFixture.h"

#include <glm/gtc/epsilon.hpp>

namespace {

using Tankorb::BattleShakeCamera;

class BattleShakeCameraTest : public testsupport::EngineFixture {
protected:
    engine::GameObject& camera() {
        if (engine::GameObject* c = scene().findWithTag("MainCamera"))
            return *c;
        engine::GameObject& c = scene().createObject("Main Camera");
        c.setTag("MainCamera");
        c.transform().setPosition(rest);
        return c;
    }
    const glm::vec3 rest{0.0f, 0.7f, -2.3f};
};

TEST_F(BattleShakeCameraTest, ShakesUpAndDownFadingThenPutsTheCameraBack) {
    engine::GameObject& cam = camera();
    BattleShakeCamera::Shake(0.5f, 0.1f);
    ASSERT_NE(cam.getBehaviour<BattleShakeCamera>(), nullptr);
    EXPECT_EQ(cam.getBehaviour<BattleShakeCamera>()->orignalPos, rest);
    int moved = 0;
    float elapsed = 0.0f;
    for (int frame = 0; frame < 29; ++frame) { // up to 0.48 s
        const glm::vec3 p = cam.transform().position();
        EXPECT_FLOAT_EQ(p.x, rest.x);
        EXPECT_FLOAT_EQ(p.z, rest.z);
        EXPECT_LE(std::fabs(p.y - rest.y), 0.1f * (1.0f - elapsed / 0.5f) + 1e-5f) << "frame " << frame;
        moved += p.y != rest.y;
        runFrames(1);
        elapsed += 1.0f / 60.0f;
    }
    EXPECT_GT(moved, 20) << "it shakes";
    runFrames(3);
    EXPECT_EQ(cam.transform().position(), rest) << "back at rest when the time is up";
    runFrames(10);
    EXPECT_EQ(cam.transform().position(), rest);
}

TEST_F(BattleShakeCameraTest, TwoShakesRunSideBySideAndTheLaterEndRestores) {
    engine::GameObject& cam = camera();
    BattleShakeCamera::Shake(0.2f, 0.05f);
    BattleShakeCamera::Shake(0.6f, 0.3f);
    EXPECT_EQ(cam.getBehaviours<BattleShakeCamera>().size(), 1u) << "one behaviour for both";
    runFrames(18); // 0.3 s: the short one is over, the long one still shakes
    int moved = 0;
    for (int i = 0; i < 10; ++i) {
        runFrames(1);
        moved += cam.transform().position().y != rest.y;
    }
    EXPECT_GT(moved, 5);
    runFrames(12); // past 0.6 s
    EXPECT_EQ(cam.transform().position(), rest);
}

TEST_F(BattleShakeCameraTest, TheRestPositionIsTheOneWhenTheBehaviourCameAndNoCameraIsNoShake) {
    BattleShakeCamera::Shake(0.1f, 0.1f); // no camera yet: nothing happens
    engine::GameObject& cam = camera();
    BattleShakeCamera::Shake(0.1f, 0.2f);
    runFrames(10);
    EXPECT_EQ(cam.transform().position(), rest);
    // Moved afterwards, a later shake still returns to the first rest position.
    cam.transform().setPosition({5, 5, 5});
    BattleShakeCamera::Shake(0.1f, 0.2f);
    runFrames(10);
    EXPECT_EQ(cam.transform().position(), rest);
}

} // namespace

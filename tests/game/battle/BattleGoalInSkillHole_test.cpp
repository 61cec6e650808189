/*
 * Checks how a piece is swallowed by a hole, first the hand-over and then the motion. GoHole makes
 * the piece a child of the hole, takes over the controller's turn speed and duration, switches its
 * colliders off and starts a fade unless one is running. From then on each frame turns the piece
 * about the hole's forward axis and draws it closer to the centre, for as long as its handle to
 * the hole is valid. The chapter loaded in the set-up is empty, so each test places its own
 * pieces.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleDisappear.h"
#include "game/battle/BattleGoalInSkillHole.h"
#include "support/ShellFixture.h"

#include <cmath>

using namespace Tankorb;

namespace {

class BattleGoalInSkillHoleTest : public testsupport::ShellFixture {
protected:
    // The base set-up has to run first, and the chapter must be registered before it can be
    // loaded.
    void SetUp() override {
        ShellFixture::SetUp();
        addChapter(901, 4, 1, chapterTemplate({}));
        startBattle();
        loadChapter(901);
    }
};

TEST_F(BattleGoalInSkillHoleTest, TakesThePieceOutOfThePhysicsIntoTheHole) {
    engine::GameObject& hole = scene().createObject("hole");
    hole.transform().setPosition(rackPoint({0, 1, 0}));
    engine::GameObject& goal = placeGoal("goal", "kwib_goal_stone", {0.1f, 0.1f, 0.1f}, {0.5f, 1, 0});
    world().sync();
    const glm::vec3 at = goal.transform().position();
    auto& in = goal.addBehaviour<BattleGoalInSkillHole>().GoHole(hole);
    EXPECT_EQ(in.hole.get(), &hole);
    EXPECT_FLOAT_EQ(in.turnSpeed, ctrl().turnSpeedInHole);
    EXPECT_FLOAT_EQ(in.durationDisapear, ctrl().durationInHole);
    EXPECT_EQ(goal.parent(), &hole);
    EXPECT_LT(glm::distance(goal.transform().position(), at), 1e-5f) << "the world placement is kept";
    // The colliders are off as soon as GoHole returns, but the rigid body is only checked after a
    // frame has run. Code that follows GoHole directly must not count on the body being gone.
    for (engine::Collider* c : goal.getBehaviours<engine::Collider>())
        EXPECT_FALSE(c->enabled());
    ASSERT_NE(goal.getBehaviour<BattleDisappear>(), nullptr);
    EXPECT_FLOAT_EQ(goal.getBehaviour<BattleDisappear>()->durationDisapear, ctrl().durationInHole);
    runFrames(1);
    EXPECT_EQ(goal.getBehaviour<engine::Rigidbody>(), nullptr);

    // A piece already fading keeps its own fade.
    engine::GameObject& fading = placeGoal("fading", "kwib_obstacle", {0.1f, 0.1f, 0.1f}, {-0.5f, 1, 0});
    fading.addBehaviour<BattleDisappear>().SetDuration(5.0f);
    fading.addBehaviour<BattleGoalInSkillHole>().GoHole(hole);
    ASSERT_EQ(fading.getBehaviours<BattleDisappear>().size(), 1u);
    EXPECT_FLOAT_EQ(fading.getBehaviour<BattleDisappear>()->durationDisapear, 5.0f);
}

// The piece circles the hole's forward axis at turnSpeed while it is drawn to the centre by the
// fraction frame time x durationDisapear per frame.
TEST_F(BattleGoalInSkillHoleTest, SpiralsIntoTheHoleAboutItsForwardAxis) {
    engine::GameObject& hole = scene().createObject("hole");
    hole.transform().setPosition(rackPoint({0, 1, 0}));
    // Forward is turned to world +x so that the circle lies in the y-z plane. A motion about a
    // fixed world axis such as y or z would then show up as a change in x.
    hole.transform().lookAt(hole.transform().position() + glm::vec3(1, 0, 0)); // forward = world +x
    engine::GameObject& piece = scene().createObject("piece");
    piece.setTag("kwib_obstacle");
    // The piece starts 0.5 straight above the centre, at right angles to the axis, so its radius
    // is 0.5 and its angle from +y is 0.
    piece.transform().setPosition(hole.transform().position() + glm::vec3(0, 0.5f, 0));
    auto& in = piece.addBehaviour<BattleGoalInSkillHole>().GoHole(hole);
    const int frames = 15;
    runFrames(frames);
    const float dt = 1.0f / 60.0f;
    const glm::vec3 offset = piece.transform().position() - hole.transform().position();
    EXPECT_NEAR(offset.x, 0.0f, 1e-4f) << "it stays in the plane across the forward axis";
    // Each frame multiplies the distance by the same factor. With a durationDisapear of 2, for
    // example, that is 1 - 2/60, and 15 frames would leave 0.5 x 0.60 = 0.30.
    EXPECT_NEAR(glm::length(offset), 0.5f * std::pow(1.0f - dt * in.durationDisapear, frames), 0.01f);
    // The clamp guards acos against a ratio rounded slightly above 1, which would give NaN. The
    // result has no direction and ends at 180 degrees, so the piece may not turn further than that
    // in these 15 frames (0.25 s).
    const float turned = glm::degrees(std::acos(glm::clamp(offset.y / glm::length(offset), -1.0f, 1.0f)));
    EXPECT_NEAR(turned, in.turnSpeed * dt * frames, 2.0f);

    // Without its hole it stays where it is.
    in.hole.reset();
    const glm::vec3 still = piece.transform().position();
    runFrames(5);
    EXPECT_EQ(piece.transform().position(), still);
}

} // namespace

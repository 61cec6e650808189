/*
 * Checks the whirl that gathers pieces under the robot's skill object. The highest and lowest
 * local height and the largest distance are static, shared by all pieces, so Reset must run before
 * a new gathering and each GoHole then widens them. Calc turns a piece's height within these
 * extents into its own turn speed and lift, and the frames after that swing it round the centre,
 * outward and up until gravity wins. Some tests go through GoHole, while others set the extents by
 * hand to reach exact or degenerate values.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/BattleGoalInSkillRobot.h"
#include "game/battle/Movement.h"
#include "game/battle/TurnAround.h"
#include "support/PhysicsContext.h"

#include <cmath>

using namespace Tankorb;

namespace {

class BattleGoalInSkillRobotTest : public testsupport::PhysicsContext {
protected:
    // A whirl piece at `local` under a hole at the origin, with the extents given.
    BattleGoalInSkillRobot& whirling(glm::vec3 local, float yMax, float yMin, float distMax) {
        // GoHole is passed over on purpose: it would widen the extents by this piece, and the
        // cases need them exactly as given. They must be set before Calc, which reads them.
        engine::GameObject& hole = scene().createObject("skill");
        engine::GameObject& piece = scene().createObject("piece", &hole);
        piece.transform().setLocalPosition(local);
        auto& w = piece.addBehaviour<BattleGoalInSkillRobot>();
        w.hole = hole.handle();
        BattleGoalInSkillRobot::yMax = yMax;
        BattleGoalInSkillRobot::yMin = yMin;
        BattleGoalInSkillRobot::distMax = distMax;
        w.Calc();
        return w;
    }
    static bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
};

TEST_F(BattleGoalInSkillRobotTest, GoHoleWidensTheExtentsAndTakesThePieceIntoTheWhirl) {
    // The extents outlive a test, so they are reset first. They start inverted, which lets the
    // first piece set both ends: at height 0.2 it becomes highest and lowest at once.
    BattleGoalInSkillRobot::Reset();
    EXPECT_FLOAT_EQ(BattleGoalInSkillRobot::yMax, -1000000.0f);
    EXPECT_FLOAT_EQ(BattleGoalInSkillRobot::yMin, 1000000.0f);
    EXPECT_FLOAT_EQ(BattleGoalInSkillRobot::distMax, 0.0f);

    engine::GameObject& rack = scene().createObject("rack");
    // The rack is at x = 1 and the hole at x = 5, so a height or distance measured in world space
    // or under the hole would give other extents than those measured under the rack.
    rack.transform().setPosition({1, 0, 0});
    engine::GameObject& hole = scene().createObject("skill");
    hole.transform().setPosition({5, 0, 0});
    engine::GameObject& a = box("a", {2, 0.2f, 0}, glm::vec3(0.1f), 1.0f, &rack);
    engine::GameObject& b = box("b", {1, 0.6f, 2}, glm::vec3(0.1f), 1.0f, &rack);
    engine::GameObject& c = box("c", {1, -0.1f, 0}, glm::vec3(0.1f), 1.0f, &rack);
    // Piece a gets everything GoHole has to undo: a trigger collider, two behaviours that move it,
    // and a falling speed.
    a.getBehaviour<engine::Collider>()->setIsTrigger(true);
    a.addBehaviour<Movement>();
    a.addBehaviour<TurnAround>();
    for (engine::GameObject* piece : {&a, &b, &c})
        piece->getBehaviour<engine::Rigidbody>()->setVelocity({0, -3, 0});
    const glm::vec3 aWorld = a.transform().position();
    for (engine::GameObject* piece : {&a, &b, &c})
        EXPECT_EQ(piece->addBehaviour<BattleGoalInSkillRobot>().GoHole(hole).hole.get(), &hole);

    // Local positions under the rack: (1, 0.2, 0), (0, 0.6, 2), (0, -0.1, 0).
    EXPECT_FLOAT_EQ(BattleGoalInSkillRobot::yMax, 0.6f);
    EXPECT_FLOAT_EQ(BattleGoalInSkillRobot::yMin, -0.1f);
    // The farthest piece is b at (0, 0.6, 2), and its height counts towards the distance:
    // sqrt(0.36 + 4) is about 2.09, not the 2 of the horizontal distance alone.
    EXPECT_NEAR(BattleGoalInSkillRobot::distMax, std::sqrt(0.36f + 4.0f), 1e-5f);

    EXPECT_EQ(a.parent(), &hole);
    EXPECT_LT(glm::distance(a.transform().position(), aWorld), 1e-5f);
    auto* rb = a.getBehaviour<engine::Rigidbody>();
    ASSERT_NE(rb, nullptr) << "the body stays";
    EXPECT_FALSE(rb->useGravity());
    EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));
    EXPECT_FALSE(a.getBehaviour<engine::Collider>()->isTrigger());
    EXPECT_EQ(a.getBehaviour<Movement>(), nullptr);
    EXPECT_EQ(a.getBehaviour<TurnAround>(), nullptr);
}

// The turn factor runs from 1 at the lowest piece to 41 at the highest; the lift from full at
// the bottom to none at the top. Degenerate extents keep both finite.
TEST_F(BattleGoalInSkillRobotTest, CalcScalesTurnAndLiftByHeight) {
    // Both factors are relative to the piece's own turnSpeed and upSpeed, so the table holds when
    // those are tuned.
    struct Case {
        const char* what;
        float yMax, yMin, y;
        float turnFactor, liftFactor;
    };
    // Half way up, the turn factor is 1 + 40 x (0.3 - 0.1) / 0.4 = 21 and the lift (0.5 - 0.3) /
    // 0.5 = 0.4. Above the extents the turn is held at 41, but the lift is not limited and goes to
    // -0.8. A top at zero would divide by zero, and the lift is then 1.
    const std::vector<Case> cases = {
        {"lowest", 0.5f, 0.1f, 0.1f, 1.0f, 0.8f},
        {"highest", 0.5f, 0.1f, 0.5f, 41.0f, 0.0f},
        {"half way", 0.5f, 0.1f, 0.3f, 21.0f, 0.4f},
        {"one height for all", 0.3f, 0.3f, 0.3f, 1.0f, 0.0f},
        {"top at zero", 0.0f, -0.2f, -0.2f, 1.0f, 1.0f},
        {"all at zero", 0.0f, 0.0f, 0.0f, 1.0f, 1.0f},
        {"above the extents", 0.5f, 0.1f, 0.9f, 41.0f, -0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& w = whirling({0.2f, c.y, 0}, c.yMax, c.yMin, 1.0f);
        EXPECT_TRUE(w.calcAll);
        EXPECT_NEAR(w.realTurnSpeed, w.turnSpeed * c.turnFactor, 1e-4f);
        EXPECT_NEAR(w.velocityV.y, w.upSpeed.y * c.liftFactor, 1e-4f);
        EXPECT_EQ(w.velocityV.x, 0.0f);
        // Destroying the hole takes the piece with it, so w is no longer valid after this line and
        // the next case starts with a fresh pair.
        scene().destroyImmediate(*w.hole);
    }
}

TEST_F(BattleGoalInSkillRobotTest, WhirlsAboutTheCentreFlungOutAndUpThenFalls) {
    // The piece is the lowest of extents from 0 to 0.5, so it turns at its plain turnSpeed and
    // gets the full lift.
    auto& w = whirling({0.5f, 0, 0}, 0.5f, 0.0f, 0.5f);
    engine::Transform& t = w.transform();
    float highest = 0.0f;
    float radius = 0.5f;
    for (int frame = 0; frame < 60; ++frame) {
        runFrames(1);
        const glm::vec3 p = t.localPosition();
        // Only the horizontal distance is compared, since the height goes up and down again while
        // the radius must grow in each frame.
        const float r = glm::length(glm::vec2(p.x, p.z));
        EXPECT_GT(r, radius) << "always flung outward";
        radius = r;
        highest = std::max(highest, p.y);
    }
    EXPECT_GT(highest, 0.1f);
    EXPECT_LT(t.localPosition().y, highest) << "gravity brings it down again";
    const glm::vec3 p = t.localPosition();
    // The absolute z makes the angle the same for either direction of turning. Sixty frames are 1
    // s, so the angle equals the speed in degrees per second, as long as that stays below 180.
    const float turned = glm::degrees(std::atan2(std::fabs(p.z), p.x));
    EXPECT_NEAR(turned, std::fabs(w.realTurnSpeed) * 1.0f, 0.5f);
}

TEST_F(BattleGoalInSkillRobotTest, APieceAtTheCentreWithNoSpreadOnlyRisesAndFalls) {
    // With the piece on the axis and distMax at 0, there is no outward direction and no spread to
    // divide by. Both would give NaN if they were not caught.
    auto& w = whirling(glm::vec3(0.0f), 0.0f, 0.0f, 0.0f);
    float highest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        runFrames(1);
        const glm::vec3 p = w.transform().localPosition();
        // The check ends the test at the first bad frame, because a NaN position would carry over
        // into all later ones.
        ASSERT_TRUE(finite(p)) << "frame " << frame;
        EXPECT_NEAR(p.x, 0.0f, 1e-6f);
        EXPECT_NEAR(p.z, 0.0f, 1e-6f);
        highest = std::max(highest, p.y);
    }
    EXPECT_GT(highest, 0.1f);
    EXPECT_LT(w.transform().localPosition().y, highest);
}

} // namespace

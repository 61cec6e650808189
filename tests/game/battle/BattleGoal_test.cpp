// The goal marker: its removal (once: a fade, and the marker goes so it stops counting), and the
// memory of parent and mass that lets a kind-3 shell carry it away and put it back.
#include "game/battle/BattleGoal.h"

#include "engine/physics/Rigidbody.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleDisappear.h"
#include "support/BattleFixture.h"

#include <gtest/gtest.h>

namespace Tankorb {
namespace {

using testsupport::BattleFixture;

constexpr glm::vec3 kGoalSize{0.1f, 0.1f, 0.1f};

class BattleGoalTest : public BattleFixture {
protected:
    engine::GameObject& chapterWith(float mass) {
        addChapter(901, 3, 1,
                   chapterTemplate({platformNode("shelf", {1, 0.1f, 1}, {0, 0.05f, 0}),
                                    goalNode("g", "kwib_goal_wood", kGoalSize, {0.2f, 0.15f, 0.1f}, mass)}));
        startLabBook();
        startBattle(BattleCtrl::MODE_TIAOZHAN);
        return *loadChapter(901).findChild("g");
    }
};

TEST_F(BattleGoalTest, ARemovedGoalFadesOnceAndStopsCounting) {
    engine::GameObject& g = chapterWith(1.0f);
    BattleGoal* goal = g.getBehaviour<BattleGoal>();
    ASSERT_NE(goal, nullptr);
    goal->doDisappear();
    goal->doDisappear(); // the marker is still reachable until the end of the frame
    EXPECT_EQ(g.getBehaviour<BattleGoal>(), nullptr);
    EXPECT_TRUE(scene().findBehaviours<BattleGoal>().empty());
    EXPECT_EQ(g.getBehaviours<BattleDisappear>().size(), 1u);
    EXPECT_EQ(labCount("shootWood"), 1u);
    runFrames(1);
    EXPECT_EQ(g.getBehaviours<BattleDisappear>().size(), 1u);
}

TEST_F(BattleGoalTest, AGoalAlreadyFadingKeepsItsMarker) {
    engine::GameObject& g = chapterWith(1.0f);
    g.addBehaviour<BattleDisappear>().SetChangeScale(false).SetDuration(0.5f); // a broken glass, say
    g.getBehaviour<BattleGoal>()->doDisappear();
    EXPECT_NE(g.getBehaviour<BattleGoal>(), nullptr);
    EXPECT_EQ(g.getBehaviours<BattleDisappear>().size(), 1u);
}

struct CarryCase {
    const char* name;
    float mass;   // <= 0: no rigid body
    float stored; // what SaveBeforeGoHole remembers
};

class BattleGoalCarryTest : public BattleGoalTest, public ::testing::WithParamInterface<CarryCase> {};

TEST_P(BattleGoalCarryTest, RestoringPutsTheGoalBackUnderItsParentWithItsMass) {
    engine::GameObject& g = chapterWith(GetParam().mass);
    engine::GameObject* chapter = g.parent();
    BattleGoal& goal = *g.getBehaviour<BattleGoal>();
    goal.SaveBeforeGoHole();
    EXPECT_EQ(goal.myParent(), chapter);
    EXPECT_FLOAT_EQ(goal.mass(), GetParam().stored);

    // Carried off: under another object, without a body, moved.
    engine::GameObject& carrier = scene().createObject("carrier");
    carrier.transform().setPosition({1, 1, 1});
    g.setParent(&carrier, true);
    if (auto* rb = g.getBehaviour<engine::Rigidbody>())
        scene().destroyImmediate(*rb);
    carrier.transform().setPosition({1.5f, 1, 1});
    const glm::vec3 where = g.transform().position();

    goal.RestoreOutHole();
    EXPECT_EQ(g.parent(), chapter);
    EXPECT_NEAR(glm::distance(g.transform().position(), where), 0.0f, 1e-5f);
    auto bodies = g.getBehaviours<engine::Rigidbody>();
    if (GetParam().mass > 0.0f) {
        ASSERT_EQ(bodies.size(), 1u);
        EXPECT_FLOAT_EQ(bodies[0]->mass(), GetParam().mass);
    } else {
        EXPECT_TRUE(bodies.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Bodies, BattleGoalCarryTest,
                         ::testing::Values(CarryCase{"heavy", 2.5f, 2.5f}, CarryCase{"light", 0.3f, 0.3f},
                                           CarryCase{"nobody", 0.0f, -1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleGoalTest, RestoringKeepsAnExistingBodyAndGivesItTheMass) {
    engine::GameObject& g = chapterWith(2.0f);
    BattleGoal& goal = *g.getBehaviour<BattleGoal>();
    goal.SaveBeforeGoHole();
    g.getBehaviour<engine::Rigidbody>()->setMass(9.0f);
    goal.RestoreOutHole();
    ASSERT_EQ(g.getBehaviours<engine::Rigidbody>().size(), 1u);
    EXPECT_FLOAT_EQ(g.getBehaviour<engine::Rigidbody>()->mass(), 2.0f);
}

TEST_F(BattleGoalTest, AGoalWhoseParentWentIsRestoredAtTheRoot) {
    engine::GameObject& g = chapterWith(1.0f);
    BattleGoal& goal = *g.getBehaviour<BattleGoal>();
    engine::GameObject& carrier = scene().createObject("carrier");
    goal.SaveBeforeGoHole();
    g.setParent(&carrier, true);
    ctrl().onChapterFinished(); // the chapter object goes
    EXPECT_EQ(goal.myParent(), nullptr);
    goal.RestoreOutHole();
    EXPECT_EQ(g.parent(), nullptr);
}

} // namespace
} // namespace Tankorb

// The ground: a goal that touches it (by collision or by entering a trigger) is removed once and
// counts for the lab tasks; other objects touching it are left alone.
#include "game/battle/BattleGround.h"

#include "engine/physics/Rigidbody.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleDisappear.h"
#include "game/battle/BattleGoal.h"
#include "support/BattleFixture.h"

#include <gtest/gtest.h>

namespace Tankorb {
namespace {

using testsupport::BattleFixture;

constexpr glm::vec3 kGoalSize{0.1f, 0.1f, 0.1f};

class BattleGroundTest : public BattleFixture {
protected:
    // Drops every goal of the chapter (gravity on) and runs until `obj` has fallen a while.
    void drop(double seconds = 1.0) {
        for (BattleGoal* g : scene().findBehaviours<BattleGoal>())
            if (auto* rb = g->gameObject().getBehaviour<engine::Rigidbody>())
                rb->setUseGravity(true);
        runSeconds(seconds);
    }
};

struct TagCase {
    const char* tag;
    unsigned long long wood, wall;
};

class BattleGroundTagTest : public BattleGroundTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(BattleGroundTagTest, AGoalTouchingTheGroundFadesAndCountsByItsKind) {
    addChapter(901, 3, 1, chapterTemplate({goalNode("g", GetParam().tag, kGoalSize, {0, 0.2f, 0})}));
    startLabBook();
    startBattle(BattleCtrl::MODE_TIAOZHAN);
    engine::GameObject& chapter = loadChapter(901);
    engine::GameObject& g = *chapter.findChild("g");
    drop();
    EXPECT_EQ(g.getBehaviour<BattleGoal>(), nullptr);
    ASSERT_EQ(g.getBehaviours<BattleDisappear>().size(), 1u);
    EXPECT_TRUE(g.getBehaviour<BattleDisappear>()->isChangeScale);
    EXPECT_FLOAT_EQ(g.getBehaviour<BattleDisappear>()->durationDisapear, 2.0f);
    EXPECT_EQ(labCount("shootWood"), GetParam().wood);
    EXPECT_EQ(labCount("shootWall"), GetParam().wall);
}

INSTANTIATE_TEST_SUITE_P(Tags, BattleGroundTagTest,
                         ::testing::Values(TagCase{"kwib_goal_wood", 1, 0},
                                           TagCase{"kwib_goal_wood_cone", 1, 0},
                                           TagCase{"kwib_goal_stone", 0, 1},
                                           TagCase{"kwib_goal_glass", 0, 0}),
                         [](const auto& info) { return std::string(info.param.tag).substr(10); });

TEST_F(BattleGroundTest, AGoalLandingOnTwoGroundPiecesAtOnceIsRemovedOnce) {
    // Two ground pieces of the chapter itself, meeting under the goal; they carry their own
    // BattleGround as chapter templates must.
    auto groundPiece = [](const char* name, float x) {
        nlohmann::json n = platformNode(name, {0.3f, 0.1f, 0.3f}, {x, 0.05f, 0});
        n["tag"] = "kwib_ground";
        n["behaviours"] = {{{"type", "BattleGround"}}};
        return n;
    };
    addChapter(901, 3, 1,
               chapterTemplate({groundPiece("left", -0.15f), groundPiece("right", 0.15f),
                                goalNode("g", "kwib_goal_wood", kGoalSize, {0, 0.3f, 0})}));
    startLabBook();
    startBattle(BattleCtrl::MODE_TIAOZHAN);
    engine::GameObject& chapter = loadChapter(901);
    engine::GameObject& g = *chapter.findChild("g");
    drop(0.8);
    EXPECT_EQ(g.getBehaviours<BattleDisappear>().size(), 1u);
    EXPECT_EQ(labCount("shootWood"), 1u);
    // It keeps lying on the ground while it fades: still counted once.
    runSeconds(0.5);
    EXPECT_EQ(labCount("shootWood"), 1u);
}

TEST_F(BattleGroundTest, AGoalEnteringAGroundTriggerIsRemoved) {
    addChapter(901, 3, 1, chapterTemplate({goalNode("g", "kwib_goal_wood", kGoalSize, {0, 0.5f, 0})}));
    startBattle(BattleCtrl::MODE_TIAOZHAN);
    engine::GameObject& chapter = loadChapter(901);
    // A sensor band above the real ground, as a bound of the scene may be.
    engine::GameObject& band =
        box("band", chapter.transform().transformPoint({0, 0.2f, 0}), {2, 0.05f, 2}, 0.0f);
    band.getBehaviour<engine::Collider>()->setIsTrigger(true);
    band.setTag("kwib_ground");
    band.addBehaviour<BattleGround>();
    engine::GameObject& g = *chapter.findChild("g");
    drop(0.6); // falls 0.36: through the band, not yet on the ground
    EXPECT_EQ(g.getBehaviour<BattleGoal>(), nullptr);
    EXPECT_NE(g.getBehaviour<BattleDisappear>(), nullptr);
}

TEST_F(BattleGroundTest, AGoalWhoseColliderSitsOnAChildIsRemovedToo) {
    nlohmann::json g = goalNode("g", "kwib_goal_stone", kGoalSize, {0, 0.3f, 0});
    nlohmann::json shape = {{"name", "shape"}, {"colliders", g["colliders"]}};
    g.erase("colliders");
    g["children"] = {shape};
    addChapter(901, 3, 1, chapterTemplate({g}));
    startBattle(BattleCtrl::MODE_TIAOZHAN);
    engine::GameObject& goal = *loadChapter(901).findChild("g");
    drop();
    EXPECT_EQ(goal.getBehaviour<BattleGoal>(), nullptr);
    EXPECT_NE(goal.getBehaviour<BattleDisappear>(), nullptr);
}

TEST_F(BattleGroundTest, PiecesThatAreNoGoalsStayOnTheGround) {
    addChapter(901, 3, 1,
               chapterTemplate({goalNode("rock", "kwib_obstacle", kGoalSize, {0, 0.2f, 0}),
                                goalNode("g", "kwib_goal_wood", kGoalSize, {1, 0.2f, 0})}));
    startBattle(BattleCtrl::MODE_TIAOZHAN);
    engine::GameObject& rock = *loadChapter(901).findChild("rock");
    rock.getBehaviour<engine::Rigidbody>()->setUseGravity(true);
    runSeconds(1.0);
    EXPECT_EQ(rock.getBehaviour<BattleDisappear>(), nullptr);
    EXPECT_LT(rock.transform().position().y, -0.2f); // it did land
}

} // namespace
} // namespace Tankorb

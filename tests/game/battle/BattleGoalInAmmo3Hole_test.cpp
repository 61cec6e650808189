// A goal carried by a kind-3 shell: it rides under the shell without a body of its own, and the
// release puts it back where the shell rests, with its former mass.
#include "game/battle/BattleGoalInAmmo3Hole.h"

#include "engine/physics/Rigidbody.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleGoal.h"
#include "support/BattleFixture.h"

#include <gtest/gtest.h>

namespace Tankorb {
namespace {

constexpr glm::vec3 kGoalSize{0.1f, 0.1f, 0.1f};

class BattleGoalInAmmo3HoleTest : public testsupport::BattleFixture {};

TEST_F(BattleGoalInAmmo3HoleTest, PickUpRidesWithTheShellAndReleaseRestoresTheGoal) {
    addChapter(901, 3, 1,
               chapterTemplate({platformNode("shelf", {1, 0.1f, 1}, {0, 0.05f, 0}),
                                goalNode("g", "kwib_goal_wood", kGoalSize, {0.2f, 0.15f, 0}, 2.5f)}));
    BattleCtrl& c = startBattle(BattleCtrl::MODE_TIAOZHAN);
    engine::GameObject& chapter = loadChapter(901);
    engine::GameObject& g = *chapter.findChild("g");
    stepPhysics(2);

    // A shell flying without gravity, as a kind-3 shell does when it strikes.
    engine::GameObject& shell = scene().createObject("3", c.transPaodan());
    shell.transform().setPosition(g.transform().position() + glm::vec3(-0.1f, 0, 0));
    shell.addBehaviour<engine::Rigidbody>(engine::RigidbodyDef{7.6f, false, false}).setVelocity({0, 0, 1});
    stepPhysics(1);

    const glm::vec3 before = g.transform().position();
    const glm::vec3 offsetAtPickUp = before - shell.transform().position();
    g.getBehaviour<BattleGoal>()->SaveBeforeGoHole();
    auto& carried = g.addBehaviour<BattleGoalInAmmo3Hole>();
    EXPECT_EQ(&carried.GoHole(shell), &carried);
    EXPECT_EQ(carried.hole(), &shell);
    EXPECT_EQ(g.parent(), &shell);
    EXPECT_NEAR(glm::distance(g.transform().position(), before), 0.0f, 1e-5f);
    EXPECT_EQ(g.getBehaviour<engine::Rigidbody>(), nullptr);

    stepPhysics(10); // 0.2 s at 1 unit/s
    const glm::vec3 offset = g.transform().position() - shell.transform().position();
    EXPECT_NEAR(g.transform().position().z - before.z, 0.2f, 0.02f);
    EXPECT_NEAR(glm::distance(offset, offsetAtPickUp), 0.0f, 1e-4f);
    EXPECT_FALSE(BattleCtrl::isLittleVelocity(g)); // no body: never at rest while carried

    const glm::vec3 released = g.transform().position();
    g.getBehaviour<BattleGoal>()->RestoreOutHole();
    EXPECT_EQ(g.parent(), &chapter);
    EXPECT_NEAR(glm::distance(g.transform().position(), released), 0.0f, 1e-5f);
    ASSERT_NE(g.getBehaviour<engine::Rigidbody>(), nullptr);
    EXPECT_FLOAT_EQ(g.getBehaviour<engine::Rigidbody>()->mass(), 2.5f);
    EXPECT_NE(g.getBehaviour<BattleGoalInAmmo3Hole>(), nullptr); // stays: no second pick-up

    scene().destroy(shell);
    runFrames(1);
    EXPECT_EQ(carried.hole(), nullptr);
}

} // namespace
} // namespace Tankorb

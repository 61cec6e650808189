/*
 * Follows one shell of type 3 from launch to rest. A goal it picks up becomes a child of the
 * shell, loses its Rigidbody and gains a BattleGoalInAmmo3Hole, and this goes on at later contacts
 * while ammoEffectValid holds. Coming to rest ends the power and hands the goals back to the
 * chapter object. The test reads the parent links to tell carried goals from free ones.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/BattleAmmo3.h"
#include "game/battle/BattleGoal.h"
#include "game/battle/BattleGoalInAmmo3Hole.h"
#include "support/ShellFixture.h"

#include <map>

using namespace Tankorb;

namespace {

class BattleAmmo3Test : public testsupport::ShellFixture {};

// Two contacts in a row, each picking up the goals around the shell (not the obstacle beside
// them, not the goal out of reach); at rest the shell drops them all where it lies, with their
// rigid bodies back.
TEST_F(BattleAmmo3Test, PicksUpTheGoalsNearEachContactAndDropsThemAtRest) {
    const glm::vec3 box(0.1f);
    // The stone goal and the obstacle stand 0.13 to either side of the first goal, so distance
    // cannot explain why only one of them is taken. The second goal lies 0.7 further along the
    // flight and needs a contact of its own.
    addChapter(901, 4, 1,
               chapterTemplate({goalNode("first", "kwib_goal_wood", box, {0, 0.5f, 0}, 2.0f),
                                goalNode("first beside", "kwib_goal_stone", box, {0.13f, 0.5f, 0}, 3.0f),
                                goalNode("obstacle", "kwib_obstacle", box, {-0.13f, 0.5f, 0}),
                                goalNode("far", "kwib_goal_wood", box, {0.6f, 0.5f, 0}),
                                goalNode("second", "kwib_goal_wood", box, {0, 0.49f, 0.7f})}));
    startBattle();
    engine::GameObject& chapter = loadChapter(901);
    engine::GameObject& shell = launch(3, rackPoint({0, 0.5f, -0.4f}), rackPoint({0, 0.5f, 0}), 4.0f);
    auto* power = shell.getBehaviour<BattleAmmo3>();

    auto carried = [&](const char* name) {
        engine::GameObject* o = named(name);
        return o && o->parent() == &shell;
    };
    ASSERT_TRUE(runUntil([&] { return carried("first"); }, 1.0));
    EXPECT_TRUE(carried("first beside"));
    EXPECT_FALSE(carried("second")) << "the second goal is out of reach at the first contact";
    ASSERT_TRUE(runUntil([&] { return carried("second"); }, 1.0)) << "the power lasts through later contacts";
    EXPECT_FALSE(carried("obstacle"));
    EXPECT_FALSE(carried("far"));
    EXPECT_TRUE(power->ammoEffectValid);
    // The body is looked for one frame after the goal changed parent, not at the instant of the
    // pickup.
    runFrames(1);
    for (const char* name : {"first", "first beside", "second"}) {
        engine::GameObject* goal = named(name);
        EXPECT_EQ(goal->getBehaviour<engine::Rigidbody>(), nullptr) << name << " rides without a body";
        EXPECT_NE(goal->getBehaviour<BattleGoalInAmmo3Hole>(), nullptr);
    }

    // Bring the shell to rest in mid-air: the next step releases everything it carries.
    auto* rb = shell.getBehaviour<engine::Rigidbody>();
    // Gravity goes off as well, because the next step would otherwise give the shell a downward
    // speed again.
    rb->setUseGravity(false);
    rb->setVelocity(glm::vec3(0.0f));
    // Positions are noted before the step that releases the goals; the 0.02 allowed below leaves
    // room for what that one step moves.
    std::map<std::string, glm::vec3> where;
    for (const char* name : {"first", "first beside", "second"})
        where[name] = named(name)->transform().position();
    stepPhysics(1);
    EXPECT_FALSE(power->ammoEffectValid);
    // The bodies must come back with the masses the chapter gave them, 2 and 3. The second goal
    // was described without a mass and is expected to have 1.
    const std::map<std::string, float> masses = {{"first", 2.0f}, {"first beside", 3.0f}, {"second", 1.0f}};
    for (const auto& [name, mass] : masses) {
        SCOPED_TRACE(name);
        engine::GameObject* goal = named(name);
        EXPECT_EQ(goal->parent(), &chapter);
        EXPECT_LT(glm::distance(goal->transform().position(), where[name]), 0.02f) << "dropped where it was";
        auto* body = goal->getBehaviour<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_FLOAT_EQ(body->mass(), mass);
        EXPECT_NE(goal->getBehaviour<BattleGoal>(), nullptr);
    }
}

} // namespace

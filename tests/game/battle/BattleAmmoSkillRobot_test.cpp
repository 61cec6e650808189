/*
 * Fires the robot skill shell, kind 11, at a rack of goals and checks what its routine does to the
 * chapter. fireRobot loads a chapter, points at the floor and launches; the cases then look
 * objects up by name as time runs. A successful shot puts a skill object on the floor with a
 * carrier below it, draws the pieces in, and ends in one victory that takes the whirl and its
 * pieces away. Two more cases cover a shot that finds no floor and a shell destroyed before or
 * after the gathering.
 */
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/BattleAmmoSkillRobot.h"
#include "game/battle/BattleChapter.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleGoalInSkillRobot.h"
#include "game/battle/BattleSkillRobotEffect.h"
#include "game/battle/Movement.h"
#include "game/battle/TurnAround.h"
#include "support/ShellFixture.h"

#include <gmock/gmock.h>

using namespace Tankorb;

namespace {

class BattleAmmoSkillRobotTest : public testsupport::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        writeBattleEffect("Effect_Skill_Robot");
        const glm::vec3 box(0.1f);
        nlohmann::json ghost = goalNode("obstacle", "kwib_obstacle", box, {0.5f, 0.2f, 0});
        // Starting as a trigger gives the later isTrigger check something to prove: the gathering
        // has to switch this collider to solid.
        ghost["colliders"][0]["isTrigger"] = true;
        // A platform sunk into the ground (its frame is the chapter's) holding a goal of its own.
        nlohmann::json deck = platformNode("deck", {1.4f, 0.2f, 0.4f}, {0, 0, 0});
        deck["children"] = {goalNode("nested", "kwib_goal_stone", box, {0.1f, 0.2f, 0.1f})};
        // Two identical chapters let the shell removal test load a different id in its second
        // round, after the first round has used 901.
        for (int id : {901, 902})
            addChapter(id, 4, 1,
                       chapterTemplate({deck, goalNode("low", "kwib_goal_wood", box, {-0.3f, 0.15f, 0}),
                                        goalNode("mid", "kwib_goal_glass", box, {0, 0.35f, 0}),
                                        goalNode("high", "kwib_goal_wood", box, {0.3f, 0.55f, 0}),
                                        goalNode("mover", "kwib_goal_wood", box, {-0.5f, 0.3f, 0}), ghost}));
        startBattle();
    }
    // Loads the chapter, points at the floor right of the rack and fires the robot.
    engine::GameObject& fireRobot(int chapter = 901) {
        loadChapter(chapter);
        // Both behaviours are added by hand so that the gathering has something to strip: the
        // first test expects them gone afterwards.
        named("mover")->addBehaviour<Movement>();
        named("mover")->addBehaviour<TurnAround>();
        const glm::vec2 aim = screenPointOf(rackPoint({0.8f, 0, 0}));
        engine().input().injectPointerMove(aim.x, aim.y);
        // One frame lets the injected pointer position take effect before the launch, because the
        // shot lands on the floor under the pointer.
        runFrames(1);
        // The skill is armed as well as the shell launched, since the tests also check that the
        // end of the shot resets isUseSkill.
        ctrl().UseSkill(false);
        return launch(11, rackPoint({0, 0.3f, -2.5f}), rackPoint({0, 0.3f, 0}));
    }
    static constexpr const char* kPieces[] = {"low", "mid", "high", "mover", "obstacle", "nested"};
};

TEST_F(BattleAmmoSkillRobotTest, GathersTheWholeChapterAndWinsAfterTheRoutine) {
    engine::GameObject& shell = fireRobot();
    const double fired = engine().time().time();
    // The shell is drawn by several parts (body, head, eyes): none of them stays in view.
    EXPECT_THAT(shownMeshes(shell), ::testing::IsEmpty());
    EXPECT_EQ(shell.getBehaviour<engine::Rigidbody>()->velocity(), glm::vec3(0.0f));
    engine::GameObject* skill = named("skill");
    engine::GameObject* carrier = named("skillEffect");
    ASSERT_NE(skill, nullptr);
    ASSERT_NE(carrier, nullptr);
    // The raw pointer would dangle once the victory destroys the skill object, while a handle
    // turns false when its object is gone.
    auto skillHandle = skill->handle();
    EXPECT_NEAR(skill->transform().position().y, rackPoint({0, 0, 0}).y, 1e-3f) << "on the floor";
    EXPECT_EQ(carrier->parent(), skill);
    EXPECT_NEAR(carrier->transform().lossyScale().x, 0.5f, 1e-5f);
    EXPECT_NE(carrier->getBehaviour<BattleSkillRobotEffect>(), nullptr);
    const glm::vec3 carrierFrom = carrier->transform().localPosition();
    EXPECT_GT(glm::length(carrierFrom), 0.3f) << "the target lies right of the centre";

    // The robots come when their effect arrives; the victory 4.9 s later.
    ASSERT_TRUE(runUntil([&] { return countNamed("Effect_Skill_Robot") > 0; }, 1.0));
    const double arrived = engine().time().time();
    // Half a second is also past the 0.2 s mark of the gathering, so the pieces can be examined
    // right after this wait.
    ASSERT_TRUE(runUntil([&] { return engine().time().time() - fired >= 0.5; }, 1.0));
    EXPECT_NEAR(glm::length(carrier->transform().localPosition()), 0.5f * glm::length(carrierFrom), 0.03f)
        << "half way to the centre after half a second";
    EXPECT_EQ(countNamed("Effect_Skill_Robot"), 4);
    std::vector<glm::vec3> stands;
    for (engine::GameObject* robot : carrier->children())
        if (robot->name() == "Effect_Skill_Robot")
            stands.push_back(robot->transform().localPosition());
    ASSERT_EQ(stands.size(), 4u);
    const auto& poses = shell.getBehaviour<BattleAmmoSkillRobot>()->poses;
    // Compared index by index and without tolerance, so the robots must be created in the order of
    // the poses list.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(stands[i], poses[i]);

    // Gathered 0.2 s after the shot: every goal and obstacle, nested ones too, not the platform.
    ASSERT_NE(BattleChapter::inst(), nullptr);
    EXPECT_TRUE(BattleChapter::inst()->haveCheckSuccOrFail);
    for (const char* name : kPieces) {
        SCOPED_TRACE(name);
        engine::GameObject* piece = named(name);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->parent(), skill);
        auto* whirl = piece->getBehaviour<BattleGoalInSkillRobot>();
        ASSERT_NE(whirl, nullptr);
        EXPECT_TRUE(whirl->calcAll);
        EXPECT_FALSE(piece->getBehaviour<engine::Rigidbody>()->useGravity());
        EXPECT_FALSE(piece->getBehaviour<engine::Collider>()->isTrigger());
    }
    EXPECT_NE(named("deck")->parent(), skill);
    EXPECT_EQ(named("mover")->getBehaviour<Movement>(), nullptr);
    EXPECT_EQ(named("mover")->getBehaviour<TurnAround>(), nullptr);
    const float lowest = named("low")->getBehaviour<BattleGoalInSkillRobot>()->realTurnSpeed;
    const float highest = named("high")->getBehaviour<BattleGoalInSkillRobot>()->realTurnSpeed;
    // Of the six pieces low stands lowest at 0.15 and high stands highest at 0.55, so this ratio
    // compares the two ends of the rack.
    EXPECT_NEAR(highest / lowest, 41.0f, 0.01f);

    ASSERT_TRUE(runUntil([&] { return eventCount("CHAPTER_VICTORY") > 0; }, 6.0));
    EXPECT_NEAR(engine().time().time() - arrived, 4.9, 0.04);
    EXPECT_FALSE(skillHandle) << "the whirl goes with everything in it";
    for (const char* name : kPieces)
        EXPECT_EQ(named(name), nullptr) << name;
    EXPECT_FALSE(ctrl().isUseSkill());
    // Waits past the controller's own delay after a victory, so that a second verdict would have
    // shown in the counts.
    runSeconds(ctrl().checkSuccWait + 0.2);
    EXPECT_EQ(eventCount("CHAPTER_VICTORY"), 1);
    EXPECT_EQ(eventCount("CHAPTER_FAIL"), 0);
}

TEST_F(BattleAmmoSkillRobotTest, WithoutAFloorTheShotIsLostWithoutEffect) {
    named("ground")->setLayer(0); // nothing on the "Floor" layer any more
    engine::GameObject& shell = fireRobot();
    auto shellHandle = shell.handle();
    runSeconds(1.0);
    EXPECT_FALSE(shellHandle);
    EXPECT_EQ(named("skill"), nullptr);
    EXPECT_EQ(named("skillEffect"), nullptr);
    EXPECT_EQ(countNamed("Effect_Skill_Robot"), 0);
    for (const char* name : kPieces) {
        SCOPED_TRACE(name);
        ASSERT_NE(named(name), nullptr);
        EXPECT_EQ(named(name)->getBehaviour<BattleGoalInSkillRobot>(), nullptr);
    }
    // The chapter stays unjudged, so play can go on after the lost shot.
    EXPECT_FALSE(BattleChapter::inst()->haveCheckSuccOrFail);
    EXPECT_FALSE(ctrl().isUseSkill()) << "the lost shot ends the skill: the next shot is an ordinary one";
    EXPECT_EQ(eventCount("CHAPTER_VICTORY"), 0);
}

// The routine and the gathering belong to the shell: a shell taken away before the gathering
// gathers nothing; one taken away during the whirl takes the whirl along and wins nothing.
TEST_F(BattleAmmoSkillRobotTest, RemovingTheShellCancelsTheSkillsWork) {
    struct Case {
        int chapter;
        double removeAfter;
        bool gathered;
    };
    // The gathering comes 0.2 s after the shot: removal at 0.1 s precedes it and removal at 0.5 s
    // follows it. Both rounds share one battle, so the victory count of zero covers them together.
    for (const Case& c : {Case{901, 0.1, false}, Case{902, 0.5, true}}) {
        SCOPED_TRACE(c.removeAfter);
        engine::GameObject& shell = fireRobot(c.chapter);
        auto skill = named("skill")->handle();
        runSeconds(c.removeAfter);
        EXPECT_EQ(named("high")->parent() == skill.get(), c.gathered);
        scene().destroy(shell);
        // The victory would come 4.9 s after the robots, which arrive within half a second of the
        // shot, so by the end of this wait it would have been reported.
        runSeconds(5.5);
        EXPECT_FALSE(skill);
        // A piece that was not gathered outlives the shell; a gathered one hangs under the skill
        // object and is destroyed with it.
        EXPECT_EQ(named("high") != nullptr, !c.gathered);
        EXPECT_EQ(eventCount("CHAPTER_VICTORY"), 0);
    }
}

} // namespace

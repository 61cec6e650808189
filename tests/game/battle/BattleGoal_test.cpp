// The goal marker: its removal (once: a fade, and the marker goes so it stops counting), and the
// memory of parent and mass that lets a kind-3 shell carry it away and put it back.
#include "game/battle/BattleGoal.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleDisappear.h"
#include "game/battle/BattleGoalInAmmo3Hole.h"
#include "game/battle/BattleGoalInSkillHole.h"
#include "game/battle/BattleGoalInSkillRobot.h"
#include "support/BattleFixture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

using testsupport::BattleFixture;

constexpr glm::vec3 kGoalSize{0.1f, 0.1f, 0.1f};

class BattleGoalTest : public BattleFixture {
protected:
    // Returns the goal itself, not the chapter. The lab book is started before the battle so that
    // a removal in a test is counted; a mass of 0 or less gives a goal without a rigid body.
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
    // The second call reaches the same marker within one frame. It must neither add another fade
    // nor count the wood again, and looking the marker up already gives null although the object
    // behind the pointer still exists.
    goal->doDisappear(); // the marker is still reachable until the end of the frame
    EXPECT_EQ(g.getBehaviour<BattleGoal>(), nullptr);
    EXPECT_TRUE(scene().findBehaviours<BattleGoal>().empty());
    EXPECT_EQ(g.getBehaviours<BattleDisappear>().size(), 1u);
    EXPECT_EQ(labCount("shootWood"), 1u);
    // The frame lets the pending removal of the marker take effect, and there must still be just
    // the one fade afterwards.
    runFrames(1);
    EXPECT_EQ(g.getBehaviours<BattleDisappear>().size(), 1u);
}

TEST_F(BattleGoalTest, AGoalAlreadyFadingKeepsItsMarker) {
    engine::GameObject& g = chapterWith(1.0f);
    g.addBehaviour<BattleDisappear>().SetChangeScale(false).SetDuration(0.5f); // a broken glass, say
    // With a fade already running, doDisappear leaves everything as it is. The marker is therefore
    // not dropped early and goes with the object when that fade ends.
    g.getBehaviour<BattleGoal>()->doDisappear();
    EXPECT_NE(g.getBehaviour<BattleGoal>(), nullptr);
    EXPECT_EQ(g.getBehaviours<BattleDisappear>().size(), 1u);
}

// A stored mass of -1 means there was no body to remember, which keeps it apart from any real
// mass.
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
    // The parent and mass have to be stored while the goal still has them, since being carried off
    // takes away both.
    EXPECT_FLOAT_EQ(goal.mass(), GetParam().stored);

    // Carried off: under another object, without a body, moved.
    engine::GameObject& carrier = scene().createObject("carrier");
    carrier.transform().setPosition({1, 1, 1});
    g.setParent(&carrier, true);
    if (auto* rb = g.getBehaviour<engine::Rigidbody>())
        scene().destroyImmediate(*rb);
    // The carrier moves by 0.5 with the goal under it. The restored goal must stay at this new
    // place and not jump back to where it was picked up.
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
        // A goal that never had a body must not get one from the restore, so the stored -1 has to
        // be treated as none.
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
    // The mass is changed in between, so the 2 expected below can only come from the stored value.
    // A second body must not be added beside the existing one.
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
    // The goal has to leave the chapter before the chapter ends, or it would be destroyed along
    // with it.
    g.setParent(&carrier, true);
    ctrl().onChapterFinished(); // the chapter object goes
    // The remembered parent reads as null once its object is gone, so the restore has no dead
    // parent to attach to and leaves the goal at the root.
    EXPECT_EQ(goal.myParent(), nullptr);
    goal.RestoreOutHole();
    EXPECT_EQ(g.parent(), nullptr);
}

// --- the registry of live goals ---

std::vector<std::string> names(const std::vector<BattleGoal*>& goals) {
    std::vector<std::string> out;
    for (const BattleGoal* g : goals)
        out.push_back(g->gameObject().name());
    std::sort(out.begin(), out.end());
    return out;
}

// CarrierCase names the fixture in its carry function before the class is defined, so it must be
// declared here.
class BattleGoalRegistryTest;

struct CarrierCase {
    const char* name;
    // Takes the goal away from the rack the way the game does; returns the object it went under.
    std::function<engine::GameObject&(BattleGoalRegistryTest&, engine::GameObject& goal)> carry;
    // Ends the goal's life, or nothing when it ends by itself (a fade).
    std::function<void(engine::Scene&, engine::GameObject& carrier)> end;
};

// Googletest finds this by argument lookup when it prints a parameter. Without it, a case would be
// shown as raw bytes because of its std::function members.
void PrintTo(const CarrierCase& c, std::ostream* os) {
    *os << c.name;
}

// The helpers for new objects are public because the carry functions in the table are not members
// of the fixture and could not call protected ones.
class BattleGoalRegistryTest : public BattleGoalTest {
public:
    engine::GameObject& newObject(const char* name, engine::GameObject* parent = nullptr) {
        return scene().createObject(name, parent);
    }
    engine::GameObject* shellParent() { return ctrl().transPaodan(); }

protected:
    // Two goals, "g" and "other", on a shelf.
    engine::GameObject& twoGoals() {
        addChapter(902, 3, 1,
                   chapterTemplate({platformNode("shelf", {1, 0.1f, 1}, {0, 0.05f, 0}),
                                    goalNode("g", "kwib_goal_wood", kGoalSize, {0.2f, 0.15f, 0.1f}),
                                    goalNode("other", "kwib_goal_stone", kGoalSize, {-0.2f, 0.15f, 0.1f})}));
        startBattle(BattleCtrl::MODE_TIAOZHAN);
        return loadChapter(902);
    }
};

class BattleGoalCarriedTest : public BattleGoalRegistryTest, public ::testing::WithParamInterface<CarrierCase> {};

TEST_F(BattleGoalRegistryTest, HoldsTheGoalsOfTheChapterAndLosesThemWithIt) {
    twoGoals();
    EXPECT_EQ(names(BattleGoal::liveGoals()), (std::vector<std::string>{"g", "other"}));
    EXPECT_TRUE(BattleGoal::anyLive());
    ctrl().onChapterFinished();
    // No frame runs between the end of the chapter and this check, so the goals must leave the
    // registry at once and not with the next update.
    EXPECT_TRUE(BattleGoal::liveGoals().empty());
    EXPECT_FALSE(BattleGoal::anyLive());
    // A goal placed later joins; one whose marker is dropped leaves at once.
    engine::GameObject& late = placeGoal("late", "kwib_goal_glass", kGoalSize, {0, 0.15f, 0});
    EXPECT_EQ(names(BattleGoal::liveGoals()), std::vector<std::string>{"late"});
    // Only the marker is destroyed here; the object itself stays. The count follows the marker,
    // not the piece.
    scene().destroy(*late.getBehaviour<BattleGoal>());
    EXPECT_FALSE(BattleGoal::anyLive());
}

TEST_F(BattleGoalRegistryTest, AGoalOnAnInactiveObjectDoesNotCountUntilItIsActiveAgain) {
    engine::GameObject& chapter = twoGoals();
    engine::GameObject& g = *chapter.findChild("g");
    // Deactivating the object takes its goal out of the registry without destroying the marker,
    // and activating it again must put it back exactly once.
    g.setActive(false);
    EXPECT_EQ(names(BattleGoal::liveGoals()), std::vector<std::string>{"other"});
    g.setActive(true);
    EXPECT_EQ(names(BattleGoal::liveGoals()), (std::vector<std::string>{"g", "other"}));
}

TEST_P(BattleGoalCarriedTest, AGoalCarriedAwayStillCountsUntilItIsDestroyedAndVictoryComesThen) {
    engine::GameObject& chapter = twoGoals();
    engine::GameObject& g = *chapter.findChild("g");
    // The other goal is removed first, so g is the only one left and its end alone decides the
    // victory.
    chapter.findChild("other")->getBehaviour<BattleGoal>()->doDisappear();
    engine::GameObject& carrier = GetParam().carry(*this, g);
    ASSERT_EQ(g.parent(), &carrier);
    // Events from the set-up are taken out before the check, so that only a victory after the goal
    // was carried off is counted.
    takeEvents();
    stepPhysics(5);
    // Carried off the rack, it is still the one goal left: it counts, so no victory.
    EXPECT_EQ(names(BattleGoal::liveGoals()), std::vector<std::string>{"g"});
    // The registry must agree with a full search of the scene, in content and in order.
    EXPECT_EQ(BattleGoal::liveGoals(), scene().findBehaviours<BattleGoal>());
    EXPECT_EQ(eventCount("CHAPTER_VICTORY"), 0);

    auto goal = g.handle();
    // An empty end function is false, which is the case for the hole: there the fade started by
    // GoHole ends the goal by itself.
    if (GetParam().end)
        GetParam().end(scene(), carrier);
    // Frame by frame: victory comes in the first physics step after the goal has gone, not before.
    int frame = 0, goneAt = -1, victoryAt = -1;
    // The limit of 400 frames, about 6.7 s, has to be longer than the hole's fade. It makes a goal
    // that never goes fail the test instead of looping on.
    for (; frame < 400 && victoryAt < 0; ++frame) {
        // A goal marked as destroyed counts as gone even while its handle still resolves, since
        // the object is only released later. For a carrier destroyed above, the goal can thus be
        // gone from frame 0.
        const bool goneBefore = goal.get() == nullptr || goal->isDestroyed();
        if (goneBefore && goneAt < 0)
            goneAt = frame;
        runFrames(1);
        // The state is taken before the frame runs, so a victory is not allowed even in the frame
        // in which the goal goes.
        if (!goneBefore) {
            EXPECT_EQ(eventCount("CHAPTER_VICTORY"), 0) << "victory while the goal still counted, frame " << frame;
        }
        // A goal that went during this frame is first missing in the next one, hence frame + 1.
        if (goal.get() == nullptr && goneAt < 0)
            goneAt = frame + 1;
        if (eventCount("CHAPTER_VICTORY") > 0)
            victoryAt = frame;
    }
    ASSERT_GE(goneAt, 0) << "the goal never went";
    ASSERT_GE(victoryAt, 0) << "no victory after the last goal went";
    // A physics step is 0.02 s and a frame about 0.017 s, so some frames run without a step. The
    // margin of two frames allows for that.
    EXPECT_LE(victoryAt, goneAt + 2);
    // The event must come once and not again with each further step that finds no goals.
    EXPECT_EQ(eventCount("CHAPTER_VICTORY"), 1);
    EXPECT_TRUE(BattleGoal::liveGoals().empty());
    EXPECT_FALSE(BattleGoal::anyLive());
}

// Each row takes the goal off the rack by another route. They share the body of the test because
// the rule is the same for all: a goal under another parent counts until it is destroyed.
INSTANTIATE_TEST_SUITE_P(
    Carriers, BattleGoalCarriedTest,
    ::testing::Values(
        CarrierCase{"kind3_shell",
                    [](BattleGoalRegistryTest& t, engine::GameObject& g) -> engine::GameObject& {
                        engine::GameObject& shell = t.newObject("3", t.shellParent());
                        // The save has to come before GoHole, which takes the goal's body and
                        // parent away.
                        g.getBehaviour<BattleGoal>()->SaveBeforeGoHole();
                        g.addBehaviour<BattleGoalInAmmo3Hole>().GoHole(shell);
                        return shell;
                    },
                    // The shell goes (the chapter is replaced, or it fades on the ground) with the
                    // goal it carries.
                    [](engine::Scene& scene, engine::GameObject& shell) { scene.destroy(shell); }},
        CarrierCase{"hole",
                    [](BattleGoalRegistryTest& t, engine::GameObject& g) -> engine::GameObject& {
                        engine::GameObject& hole = t.newObject("10", t.shellParent());
                        // The hole lies 0.2 from the goal along z, so the goal is really drawn in
                        // and does not start at the centre.
                        hole.transform().setPosition(g.transform().position() + glm::vec3(0, 0, -0.2f));
                        g.addBehaviour<BattleGoalInSkillHole>().GoHole(hole);
                        return hole;
                    },
                    nullptr}, // swallowed, it fades away in durationInHole seconds
        CarrierCase{"robot_skill",
                    [](BattleGoalRegistryTest& t, engine::GameObject& g) -> engine::GameObject& {
                        engine::GameObject& skill = t.newObject("skill");
                        // The extents are static and may still hold values from an earlier test,
                        // so they are reset before the goal joins.
                        BattleGoalInSkillRobot::Reset();
                        g.addBehaviour<BattleGoalInSkillRobot>().GoHole(skill);
                        return skill;
                    },
                    // The robot's routine ends by destroying "skill" with everything gathered.
                    [](engine::Scene& scene, engine::GameObject& skill) { scene.destroy(skill); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Tankorb

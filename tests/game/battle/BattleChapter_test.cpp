// The chapter watcher: marking the goals, switching their gravity on once, and the two verdicts:
// victory when no goal is left, defeat only when no shell is left and every goal and shell is
// nearly at rest with a goal still standing, never both.
#include "game/battle/BattleChapter.h"

#include "engine/physics/Rigidbody.h"
#include "game/battle/BattleAmmo.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleDisappear.h"
#include "game/battle/BattleGoal.h"
#include "game/battle/BattleGoalInAmmo5Clear.h"
#include "support/BattleFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace Tankorb {
namespace {

using testsupport::BattleFixture;
using Events = std::vector<std::string>;

// Goals 0.1 high with their centre at 0.15 have their underside at 0.1, which is the top of the
// shelf used in these tests, so they start at rest.
constexpr glm::vec3 kGoalSize{0.1f, 0.1f, 0.1f};

// Builds small chapters and reads the verdicts from the recorded events. Tests call takeEvents
// before the part they examine, since it returns and clears what came earlier, such as
// CHAPTER_LOADED.
class BattleChapterTest : public BattleFixture {
protected:
    // A challenge-mode chapter without shells: the defeat check acts from the first physics step
    // after the chapter loads, so tests set their case up right after loading it. Two goals rest
    // on a platform, without gravity (no shot has been fired).
    BattleCtrl& noShellsBattle() {
        addChapter(901, 0, 1,
                   chapterTemplate({platformNode("shelf", {1, 0.1f, 1}, {0, 0.05f, 0}),
                                    goalNode("left", "kwib_goal_wood", kGoalSize, {-0.2f, 0.15f, 0}),
                                    goalNode("right", "kwib_goal_stone", kGoalSize, {0.2f, 0.15f, 0})}));
        // The challenge mode adds no bonus shells, so the chapter's count of 0 stays 0. In the
        // normal mode a new player would receive 5 and the defeat check would wait for them.
        return startBattle(BattleCtrl::MODE_TIAOZHAN);
    }
    engine::GameObject& goal(const char* name) { return *chapterObject()->findChild(name); }
    engine::Rigidbody& body(const char* name) { return *goal(name).getBehaviour<engine::Rigidbody>(); }
    // A fired shell resting or moving under the shell parent, without gravity.
    engine::GameObject& shell(glm::vec3 velocity) {
        // Parented under transPaodan, where fired shells live, so the chapter's rest check takes
        // it into account.
        engine::GameObject& s = scene().createObject("1", ctrl().transPaodan());
        auto& rb = s.addBehaviour<engine::Rigidbody>(engine::RigidbodyDef{1.0f, false, false});
        rb.setVelocity(velocity);
        s.addBehaviour<BattleAmmo>();
        return s;
    }
};

TEST_F(BattleChapterTest, MarksEveryGoalOnceChildrenBeforeTheirParent) {
    nlohmann::json tower = goalNode("tower", "kwib_goal_stone", kGoalSize, {0, 0.1f, 0});
    tower["children"] = {goalNode("top", "kwib_goal_glass_cone", kGoalSize, {0, 0.1f, 0})};
    nlohmann::json holder = goalNode("holder", "kwib_obstacle", kGoalSize, {0.5f, 0.1f, 0});
    holder["children"] = {goalNode("hidden", "kwib_goal_wood", kGoalSize, {0, 0.1f, 0})};
    addChapter(901, 4, 1,
               chapterTemplate({tower, holder, goalNode("temp", "kwib_kqq", kGoalSize, {-0.5f, 0.1f, 0}),
                                platformNode("shelf", {1, 0.1f, 1}, {0, 0.05f, 0})}));
    startBattle();
    loadChapter(901);
    std::vector<std::string> marked;
    // The order in which the behaviours are found shows the order of marking, which the comparison
    // below relies on.
    for (BattleGoal* g : scene().findBehaviours<BattleGoal>())
        marked.push_back(g->gameObject().name());
    // top comes before tower, its parent. hidden is found although its parent holder is an
    // obstacle, and holder, temp and shelf get no marker.
    EXPECT_EQ(marked, (std::vector<std::string>{"top", "tower", "hidden"}));
    EXPECT_EQ(BattleChapter::inst(), chapterObject()->getBehaviour<BattleChapter>());
    EXPECT_FALSE(BattleChapter::inst()->haveCheckSuccOrFail);
}

TEST_F(BattleChapterTest, AGoalMarkedBeforeTheWatcherKeepsItsOneMarker) {
    startBattle();
    engine::GameObject& chapter = scene().createObject("chapter", ctrl().transJiazi());
    engine::GameObject& g = placeGoal("g", "kwib_goal_wood", kGoalSize, {0, 0.15f, 0});
    // placeGoal has already marked the goal. The watcher added next must notice this and not add a
    // second marker.
    ASSERT_EQ(g.getBehaviours<BattleGoal>().size(), 1u);
    chapter.addBehaviour<BattleChapter>();
    EXPECT_EQ(g.getBehaviours<BattleGoal>().size(), 1u);
}

TEST_F(BattleChapterTest, GravityIsSwitchedOnOncePerChapterAndGoalsWithoutBodyAreLogged) {
    addChapter(901, 4, 1,
               chapterTemplate({platformNode("shelf", {1, 0.1f, 1}, {0, 0.05f, 0}),
                                goalNode("a", "kwib_goal_wood", kGoalSize, {-0.2f, 0.15f, 0}),
                                goalNode("b", "kwib_goal_glass", kGoalSize, {0.2f, 0.15f, 0}),
                                goalNode("nobody", "kwib_goal_stone", kGoalSize, {0, 0.15f, 0}, 0.0f)}));
    startBattle();
    engine::GameObject& chapter = loadChapter(901);
    auto* a = chapter.findChild("a")->getBehaviour<engine::Rigidbody>();
    auto* b = chapter.findChild("b")->getBehaviour<engine::Rigidbody>();
    // Both pointers are dereferenced below, so the test stops here if a body is missing.
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->useGravity());
    BattleChapter::inst()->SetGoalUseGravity();
    EXPECT_TRUE(a->useGravity());
    EXPECT_TRUE(b->useGravity());
    EXPECT_TRUE(BattleChapter::inst()->isSetUseGravity);
    // Gravity is switched off by hand to expose a second pass: if the next call ran again, b would
    // be falling again.
    b->setUseGravity(false);
    BattleChapter::inst()->SetGoalUseGravity();
    EXPECT_FALSE(b->useGravity()); // later calls do nothing
    // The message says that the goal has no rigid body. One entry after two calls shows that the
    // second call did not walk the goals again.
    EXPECT_EQ(std::count(logLines().begin(), logLines().end(), "没刚体：nobody"), 1);
}

TEST_F(BattleChapterTest, TheLastGoalOnTheGroundWinsAtTheNextStepWhileItStillFades) {
    // There is no shelf here, so the goal hangs at 0.3 and drops to the ground once gravity is on.
    addChapter(901, 3, 1, chapterTemplate({goalNode("g", "kwib_goal_wood", kGoalSize, {0, 0.3f, 0})}));
    startBattle(BattleCtrl::MODE_TIAOZHAN);
    engine::GameObject& chapter = loadChapter(901);
    auto g = chapter.findChild("g")->handle();
    takeEvents();
    BattleChapter::inst()->SetGoalUseGravity();
    ASSERT_TRUE(runUntil([&] { return eventCount("CHAPTER_VICTORY") > 0; }, 3.0));
    ASSERT_NE(g.get(), nullptr);
    EXPECT_NE(g->getBehaviour<BattleDisappear>(), nullptr);
    // The marker goes as soon as the fade starts. That is why the chapter can be won while the
    // object itself is still in the scene.
    EXPECT_EQ(g->getBehaviour<BattleGoal>(), nullptr);
    EXPECT_TRUE(BattleChapter::inst()->haveCheckSuccOrFail);
    runSeconds(1.1);
    // The 1.1 s wait just passes the default one second before the report. The energy is 9 for
    // each shell left, here 3 * 9 = 27.
    EXPECT_EQ(takeEvents(), (Events{"CHAPTER_VICTORY", "ENERGY_GET:27", "CHAPTER_CLEAR"}));
}

// --- defeat ---

struct DefeatCase {
    const char* name;
    // Sets the case up; returns what lets the defeat through later (or nothing).
    std::function<std::function<void()>(BattleChapterTest&)> arrange;
};

// Opens the protected helpers to the case table. DefeatCase is declared before this class, so its
// lambdas receive the base type and cast down to reach these public forwards.
class BattleChapterDefeatTest : public BattleChapterTest, public ::testing::WithParamInterface<DefeatCase> {
public:
    engine::GameObject& goalOf(const char* name) { return goal(name); }
    engine::Rigidbody& bodyOf(const char* name) { return body(name); }
    engine::GameObject& shellMoving(glm::vec3 v) { return shell(v); }
    // With a mass of 0 the goal is marked but has no rigid body, so the watcher cannot tell
    // whether it is at rest.
    engine::GameObject& loose(const char* name) {
        return placeGoal(name, "kwib_goal_wood", kGoalSize, {0.4f, 0.15f, 0}, 0.0f);
    }
};

// GoogleTest finds this function by argument lookup and prints the case name; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const DefeatCase& c, std::ostream* os) {
    *os << c.name;
}

TEST_P(BattleChapterDefeatTest, DefeatWaitsUntilNothingMovesAndAGoalStands) {
    BattleCtrl& c = noShellsBattle();
    loadChapter(901);
    // The case is set up before any physics step, because the defeat would otherwise be declared
    // on the first one.
    std::function<void()> release = GetParam().arrange(*this);
    takeEvents();
    stepPhysics(25);
    // An empty function means that nothing holds the defeat back, so it must already have come
    // during the 25 steps.
    if (!release) {
        EXPECT_EQ(takeEvents(), Events{"CHAPTER_FAIL"});
        EXPECT_FALSE(c.canShoot());
        return;
    }
    // After 25 steps, half a second of physics, neither verdict may have been given. An early
    // victory would fail here as well.
    EXPECT_TRUE(takeEvents().empty());
    release();
    stepPhysics(3);
    EXPECT_EQ(takeEvents(), Events{"CHAPTER_FAIL"});
    stepPhysics(10);
    EXPECT_TRUE(takeEvents().empty()); // judged once
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BattleChapterDefeatTest,
    ::testing::Values(
        DefeatCase{"everything_at_rest", [](BattleChapterTest&) { return std::function<void()>(); }},
        DefeatCase{"a_goal_still_moving",
                   [](BattleChapterTest& t) -> std::function<void()> {
                       auto& self = static_cast<BattleChapterDefeatTest&>(t);
                       engine::Rigidbody* rb = &self.bodyOf("left");
                       // The goal has no gravity yet, so it keeps rising through the 25 steps and
                       // does not come to rest by itself.
                       rb->setVelocity({0, 0.6f, 0});
                       return [rb] { rb->setVelocity(glm::vec3(0.0f)); };
                   }},
        DefeatCase{
            "a_shell_still_moving",
            [](BattleChapterTest& t) -> std::function<void()> {
                auto& self = static_cast<BattleChapterDefeatTest&>(t);
                // A shell at exactly 0.5 still counts as moving. The release slows it to 0.4,
                // which shows that nearly at rest is enough and a full stop is not required.
                engine::Rigidbody* rb = self.shellMoving({0, 0, 0.5f}).getBehaviour<engine::Rigidbody>();
                return [rb] { rb->setVelocity({0, 0, 0.4f}); };
            }},
        DefeatCase{"a_goal_without_body",
                   [](BattleChapterTest& t) -> std::function<void()> {
                       auto& self = static_cast<BattleChapterDefeatTest&>(t);
                       engine::GameObject* g = &self.loose("loose");
                       return [g] {
                           g->addBehaviour<engine::Rigidbody>(engine::RigidbodyDef{1.0f, false, false});
                       };
                   }},
        DefeatCase{"every_goal_on_its_way_out",
                   [](BattleChapterTest& t) -> std::function<void()> {
                       auto& self = static_cast<BattleChapterDefeatTest&>(t);
                       // Goals on their way out keep their markers here, so there is no victory,
                       // yet none is standing, so there is no defeat either. The 100 s durations
                       // make sure that neither finishes during the test.
                       self.goalOf("left").addBehaviour<BattleDisappear>().SetChangeScale(false).SetDuration(
                           100.0f);
                       auto* clear = &self.goalOf("right").addBehaviour<BattleGoalInAmmo5Clear>();
                       clear->SetStartDelay(100.0f, 0.5f);
                       // Without its clearing the goal stands again.
                       return [clear] { clear->scene().destroy(*clear); };
                   }},
        DefeatCase{"a_skill_in_use",
                   [](BattleChapterTest&) -> std::function<void()> {
                       // An armed skill holds the defeat back even with no shell left, as its shot
                       // could still change the outcome.
                       BattleCtrl::inst()->UseSkill(false);
                       return [] { BattleCtrl::inst()->ClearUsingSkill(); };
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleChapterTest, AFadingGlassDoesNotHoldOffTheDefeatOfAStandingGoal) {
    noShellsBattle();
    loadChapter(901);
    // The fade lasts 0.5 s and the two steps below only 0.04 s, so left is still fading when
    // right, which stands untouched, decides the defeat.
    goal("left").addBehaviour<BattleDisappear>().SetChangeScale(false).SetDuration(0.5f);
    takeEvents();
    stepPhysics(2);
    EXPECT_EQ(takeEvents(), Events{"CHAPTER_FAIL"});
}

TEST_F(BattleChapterTest, ShellsLeftKeepTheChapterOpen) {
    addChapter(901, 2, 1,
               chapterTemplate({platformNode("shelf", {1, 0.1f, 1}, {0, 0.05f, 0}),
                                goalNode("g", "kwib_goal_wood", kGoalSize, {0, 0.15f, 0})}));
    startBattle(BattleCtrl::MODE_TIAOZHAN);
    loadChapter(901);
    takeEvents();
    // Thirty steps are 0.6 s with everything at rest, so the two unused shells are what keeps the
    // verdict away.
    stepPhysics(30);
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(BattleChapterTest, AfterADefeatNoVictoryFollowsUntilARelive) {
    BattleCtrl& c = noShellsBattle();
    loadChapter(901);
    takeEvents();
    stepPhysics(2);
    ASSERT_EQ(takeEvents(), Events{"CHAPTER_FAIL"});
    // Both goals leave after the defeat. This would be a victory if the chapter had not been
    // judged already.
    goal("left").getBehaviour<BattleGoal>()->doDisappear();
    goal("right").getBehaviour<BattleGoal>()->doDisappear();
    stepPhysics(5);
    EXPECT_TRUE(takeEvents().empty());
    c.FuHuo();
    stepPhysics(2);
    // The relive clears the judgement, and the next steps find no goal left, so the victory comes
    // now.
    EXPECT_EQ(takeEvents(), (Events{"FU_HUO", "CHAPTER_VICTORY"}));
}

TEST_F(BattleChapterTest, AVictoryIsNeverFollowedByADefeat) {
    noShellsBattle();
    loadChapter(901);
    // Both goals are taken out before the first step. With no shells left, one goal still standing
    // would bring the defeat instead.
    goal("left").getBehaviour<BattleGoal>()->doDisappear();
    goal("right").getBehaviour<BattleGoal>()->doDisappear();
    takeEvents();
    stepPhysics(2);
    EXPECT_EQ(takeEvents(), Events{"CHAPTER_VICTORY"});
    // A goal appears again (a piece marked later): the chapter stays judged.
    placeGoal("late", "kwib_goal_wood", kGoalSize, {0, 0.15f, 0});
    stepPhysics(10);
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(BattleChapterTest, TheWatcherGoesWithItsChapter) {
    addChapter(901, 2, 1, chapterTemplate({goalNode("g", "kwib_goal_wood", kGoalSize, {0, 0.15f, 0})}));
    startBattle();
    loadChapter(901);
    ASSERT_NE(BattleChapter::inst(), nullptr);
    // The instance must be cleared within this call, since no frame runs before the check.
    ctrl().onChapterFinished();
    EXPECT_EQ(BattleChapter::inst(), nullptr);
}

} // namespace
} // namespace Tankorb

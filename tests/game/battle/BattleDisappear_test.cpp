// The fade-out of removed pieces: its time (the controller's, or 3 s without one), shrinking or
// not, destruction with the whole subtree, and the lab-task counts of wooden and stone goals.
#include "game/battle/BattleDisappear.h"

#include "engine/physics/Rigidbody.h"
#include "game/battle/BattleChapter.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleGoal.h"
#include "support/BattleFixture.h"

#include <gtest/gtest.h>

namespace Tankorb {
namespace {

class BattleDisappearTest : public testsupport::BattleFixture {
protected:
    // The scale starts at 0.2 rather than 1, so a fade has to work from the piece's own scale, and
    // the child lets a test see that the whole subtree goes.
    engine::GameObject& piece(const std::string& tag = "Untagged") {
        engine::GameObject& o = scene().createObject("piece");
        o.setTag(tag);
        o.transform().setLocalScale(glm::vec3(0.2f));
        scene().createObject("child", &o);
        return o;
    }
};

// wood and wall are the totals the lab book must show after one removal, so a row with 0 in both
// means the tag counts for neither task.
struct CountCase {
    const char* tag;
    unsigned long long wood, wall;
};

class BattleDisappearCountTest : public BattleDisappearTest,
                                 public ::testing::WithParamInterface<CountCase> {};

// The lab book has to be started before the behaviour is added. The counts are read with no frame
// in between, so counting must happen while BattleDisappear is being added and not at the end of
// its fade.
TEST_P(BattleDisappearCountTest, RemovingAWoodenOrStoneGoalCountsOnce) {
    startLabBook();
    piece(GetParam().tag).addBehaviour<BattleDisappear>();
    EXPECT_EQ(labCount("shootWood"), GetParam().wood);
    EXPECT_EQ(labCount("shootWall"), GetParam().wall);
}

// The rows mark the edges of the tag match: the cone variant counts as wood, while a bare "wood"
// without the goal prefix counts as nothing.
INSTANTIATE_TEST_SUITE_P(Tags, BattleDisappearCountTest,
                         ::testing::Values(CountCase{"kwib_goal_wood", 1, 0},
                                           CountCase{"kwib_goal_wood_cone", 1, 0},
                                           CountCase{"kwib_goal_stone", 0, 1},
                                           CountCase{"kwib_goal_glass", 0, 0},
                                           CountCase{"kwib_goal_bomb", 0, 0},
                                           CountCase{"kwib_obstacle", 0, 0}, CountCase{"wood", 0, 0}),
                         [](const auto& info) {
                             std::string n = info.param.tag;
                             // Googletest asks for test names without underscores, so
                             // kwib_goal_wood becomes kwibXgoalXwood. The tags must stay distinct
                             // after this, since two equal names in a suite are refused.
                             for (char& ch : n)
                                 if (ch == '_')
                                     ch = 'X';
                             return n;
                         });

TEST_F(BattleDisappearTest, TakesTheControllersTimeOrThreeSecondsWithoutOne) {
    startGame();
    // Only the game runs here, no battle, so the behaviour falls back to its own 3 s.
    EXPECT_FLOAT_EQ(piece().addBehaviour<BattleDisappear>().durationDisapear, 3.0f);
    startBattle(BattleCtrl::MODE_NORMAL, {{"durationDisappear", 1.5}});
    BattleDisappear& d = piece().addBehaviour<BattleDisappear>();
    EXPECT_FLOAT_EQ(d.durationDisapear, 1.5f);
    EXPECT_FLOAT_EQ(d.times, 0.0f);
    // Zero and negative times are ignored and leave the 1.5 s from the controller in place. Each
    // call returns the same behaviour, which is what makes the chained set-up in the other tests
    // work.
    EXPECT_EQ(&d.SetDuration(0.0f).SetDuration(-1.0f), &d);
    EXPECT_FLOAT_EQ(d.durationDisapear, 1.5f);
    EXPECT_EQ(&d.SetDuration(0.7f).SetChangeScale(false), &d);
    EXPECT_FLOAT_EQ(d.durationDisapear, 0.7f);
    EXPECT_FALSE(d.isChangeScale);
}

TEST_F(BattleDisappearTest, ShrinksTowardZeroAndGoesWithItsChildrenWhenTheTimeIsUp) {
    startBattle();
    engine::GameObject& o = piece();
    // Handles are taken before the fade because they turn null once their object is destroyed,
    // whereas the reference o must not be used after that.
    auto self = o.handle();
    auto child = o.findChild("child")->handle();
    o.addBehaviour<BattleDisappear>().SetDuration(1.0f);
    float last = o.transform().localScale().x;
    // Ten frames are about 0.17 s of the 1 s fade. The comparison is strict, so the scale has to
    // drop in every frame and may not reach zero early.
    for (int i = 0; i < 10; ++i) {
        runFrames(1);
        const float now = o.transform().localScale().x;
        EXPECT_LT(now, last);
        EXPECT_GT(now, 0.0f);
        last = now;
    }
    runSeconds(0.7); // 0.87 s in all
    EXPECT_NE(self.get(), nullptr);
    // This brings the total to about 1.07 s, just past the 1 s fade, so the object must last until
    // its time is up and go soon after.
    runSeconds(0.2);
    EXPECT_EQ(self.get(), nullptr);
    EXPECT_EQ(child.get(), nullptr);
}

TEST_F(BattleDisappearTest, WithoutShrinkingTheScaleStays) {
    startBattle();
    engine::GameObject& o = piece();
    auto self = o.handle();
    o.addBehaviour<BattleDisappear>().SetChangeScale(false).SetDuration(0.5f);
    runSeconds(0.4);
    // An assertion that ends the test is needed here, since the next line reads o, which would be
    // a dangling reference if the object had already gone.
    ASSERT_NE(self.get(), nullptr);
    EXPECT_EQ(o.transform().localScale(), glm::vec3(0.2f));
    runSeconds(0.2);
    EXPECT_EQ(self.get(), nullptr);
}

// A goal that touched the ground shrinks every frame while it fades; its body stays in the
// physics world the whole time (it is resized, not taken out and put back) and it keeps lying on
// the ground at its shrinking size, so a fading goal still collides.
TEST_F(BattleDisappearTest, AGoalFadingOnTheGroundKeepsItsBodyAndLiesOnTheGround) {
    constexpr float kSize = 0.1f;
    // The chapter has no shelf: both goals start at height 0.3 with nothing under them, so g falls
    // to the ground as soon as gravity is switched on.
    addChapter(901, 3, 1,
               chapterTemplate({goalNode("g", "kwib_goal_wood", glm::vec3(kSize), {0, 0.3f, 0}),
                                goalNode("stays", "kwib_goal_wood", glm::vec3(kSize), {0.5f, 0.3f, 0})}));
    startBattle(BattleCtrl::MODE_TIAOZHAN);
    engine::GameObject& chapter = loadChapter(901);
    engine::GameObject& g = *chapter.findChild("g");
    // A kinematic body ignores gravity, so this goal never lands or fades. It keeps one goal
    // alive, and the chapter is not won while g is being watched.
    chapter.findChild("stays")->getBehaviour<engine::Rigidbody>()->setKinematic(true); // held up
    BattleChapter::inst()->SetGoalUseGravity();
    // Touching the ground is what adds the fade; the test does not add it itself. The wait is
    // limited to 3 s, so a goal that never lands fails the test instead of hanging it.
    ASSERT_TRUE(runUntil([&] { return g.getBehaviour<BattleDisappear>() != nullptr; }, 3.0));
    const float groundTop = ctrl().transJiazi()->transform().position().y;
    // The counters are read only once the fade has begun, so loading and falling do not enter into
    // the differences checked at the end.
    const long long rebuilds = world().rebuildCount();
    const long long rescales = world().rescaleCount();
    const size_t objects = world().objectCount();

    for (int i = 0; i < 6; ++i) {
        runSeconds(0.25);
        // The centre of a goal lying on the ground is half its current height above it: 0.05 at
        // scale 1, but 0.015 at scale 0.3. A body that was not resized along with the object would
        // hold it too high.
        const float half = 0.5f * kSize * g.transform().localScale().y;
        ASSERT_TRUE(g.getBehaviour<engine::Rigidbody>()->hasBody());
        EXPECT_NEAR(g.transform().position().y, groundTop + half, 0.01f) << "after " << 0.25 * (i + 1) << " s";
    }
    EXPECT_LT(g.transform().localScale().y, 0.3f);
    EXPECT_EQ(world().rebuildCount(), rebuilds) << "the fading goal's body was taken out and put back";
    // The loop covers 1.5 s, about 90 frames, so more than 50 rescales shows that the body is
    // resized throughout the fade and not just once or twice.
    EXPECT_GT(world().rescaleCount(), rescales + 50);
    EXPECT_EQ(world().objectCount(), objects);
}

} // namespace
} // namespace Tankorb

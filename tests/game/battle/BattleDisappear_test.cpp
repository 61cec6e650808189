// The fade-out of removed pieces: its time (the controller's, or 3 s without one), shrinking or
// not, destruction with the whole subtree, and the lab-task counts of wooden and stone goals.
#include "game/battle/BattleDisappear.h"

#include "game/battle/BattleCtrl.h"
#include "support/BattleFixture.h"

#include <gtest/gtest.h>

namespace Tankorb {
namespace {

class BattleDisappearTest : public testsupport::BattleFixture {
protected:
    engine::GameObject& piece(const std::string& tag = "Untagged") {
        engine::GameObject& o = scene().createObject("piece");
        o.setTag(tag);
        o.transform().setLocalScale(glm::vec3(0.2f));
        scene().createObject("child", &o);
        return o;
    }
};

struct CountCase {
    const char* tag;
    unsigned long long wood, wall;
};

class BattleDisappearCountTest : public BattleDisappearTest,
                                 public ::testing::WithParamInterface<CountCase> {};

TEST_P(BattleDisappearCountTest, RemovingAWoodenOrStoneGoalCountsOnce) {
    startLabBook();
    piece(GetParam().tag).addBehaviour<BattleDisappear>();
    EXPECT_EQ(labCount("shootWood"), GetParam().wood);
    EXPECT_EQ(labCount("shootWall"), GetParam().wall);
}

INSTANTIATE_TEST_SUITE_P(Tags, BattleDisappearCountTest,
                         ::testing::Values(CountCase{"kwib_goal_wood", 1, 0},
                                           CountCase{"kwib_goal_wood_cone", 1, 0},
                                           CountCase{"kwib_goal_stone", 0, 1},
                                           CountCase{"kwib_goal_glass", 0, 0},
                                           CountCase{"kwib_goal_bomb", 0, 0},
                                           CountCase{"kwib_obstacle", 0, 0}, CountCase{"wood", 0, 0}),
                         [](const auto& info) {
                             std::string n = info.param.tag;
                             for (char& ch : n)
                                 if (ch == '_')
                                     ch = 'X';
                             return n;
                         });

TEST_F(BattleDisappearTest, TakesTheControllersTimeOrThreeSecondsWithoutOne) {
    startGame();
    EXPECT_FLOAT_EQ(piece().addBehaviour<BattleDisappear>().durationDisapear, 3.0f);
    startBattle(BattleCtrl::MODE_NORMAL, {{"durationDisappear", 1.5}});
    BattleDisappear& d = piece().addBehaviour<BattleDisappear>();
    EXPECT_FLOAT_EQ(d.durationDisapear, 1.5f);
    EXPECT_FLOAT_EQ(d.times, 0.0f);
    EXPECT_EQ(&d.SetDuration(0.0f).SetDuration(-1.0f), &d);
    EXPECT_FLOAT_EQ(d.durationDisapear, 1.5f);
    EXPECT_EQ(&d.SetDuration(0.7f).SetChangeScale(false), &d);
    EXPECT_FLOAT_EQ(d.durationDisapear, 0.7f);
    EXPECT_FALSE(d.isChangeScale);
}

TEST_F(BattleDisappearTest, ShrinksTowardZeroAndGoesWithItsChildrenWhenTheTimeIsUp) {
    startBattle();
    engine::GameObject& o = piece();
    auto self = o.handle();
    auto child = o.findChild("child")->handle();
    o.addBehaviour<BattleDisappear>().SetDuration(1.0f);
    float last = o.transform().localScale().x;
    for (int i = 0; i < 10; ++i) {
        runFrames(1);
        const float now = o.transform().localScale().x;
        EXPECT_LT(now, last);
        EXPECT_GT(now, 0.0f);
        last = now;
    }
    runSeconds(0.7); // 0.87 s in all
    EXPECT_NE(self.get(), nullptr);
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
    ASSERT_NE(self.get(), nullptr);
    EXPECT_EQ(o.transform().localScale(), glm::vec3(0.2f));
    runSeconds(0.2);
    EXPECT_EQ(self.get(), nullptr);
}

} // namespace
} // namespace Tankorb

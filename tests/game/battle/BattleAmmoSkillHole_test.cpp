/*
 * Sends the skill's black hole, launched as type 10, through chapters and checks what it takes in
 * and when the skill ends. A swallowed piece becomes a child of the hole and carries both a
 * BattleGoalInSkillHole, which circles it, and a BattleDisappear, which shrinks it away. The hole
 * gets a BattleDisappear of its own at the ground, and the tests use that as the sign of landing.
 * Landing also ends the skill in the controller, and the next shot has to wait until the hole
 * object is gone.
 */
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/BattleAmmo.h"
#include "game/battle/BattleAmmo1.h"
#include "game/battle/BattleAmmoSkillHole.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleDisappear.h"
#include "game/battle/BattleGoalInSkillHole.h"
#include "game/battle/BattleSkillHoleEffect.h"
#include "support/ShellFixture.h"

#include <gmock/gmock.h>
#include <map>

using namespace Tankorb;

namespace {

class BattleAmmoSkillHoleTest : public testsupport::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        writeBattleEffect("Effect_Skill_Hole");
    }
};

// The hole crosses a row of floating pieces and dives into the ground just after them: every
// goal and obstacle it passes is taken in and vanishes durationInHole seconds later; the ground
// ends the skill and stops the circling; the chapter is won once the last goal is gone.
TEST_F(BattleAmmoSkillHoleTest, SwallowsEverythingOnItsWayAndTheChapterIsWon) {
    const glm::vec3 box(0.1f);
    // The pieces follow the falling line of flight. From (-0.9, 0.35) to (0.9, 0.15) the path is
    // at heights of about 0.28, 0.25 and 0.22 at x -0.3, 0 and 0.3, and the pieces stand about
    // 0.02 above it. Moving the launch points means moving the pieces too.
    addChapter(901, 4, 1,
               chapterTemplate({goalNode("g1", "kwib_goal_wood", box, {-0.3f, 0.3f, 0}),
                                goalNode("g2", "kwib_goal_glass", box, {0, 0.27f, 0}),
                                goalNode("o", "kwib_obstacle", box, {0.3f, 0.24f, 0}, 0.0f)}));
    startBattle();
    loadChapter(901);
    // The argument false does not switch the skill off: after the same call in the last test
    // isUseSkill() is true until the hole lands.
    ctrl().UseSkill(false);
    engine::GameObject& hole = launch(10, rackPoint({-0.9f, 0.35f, 0}), rackPoint({0.9f, 0.15f, 0}));
    EXPECT_NEAR(hole.transform().localScale().x, ctrl().ammoScaleSkill, 1e-5f);
    EXPECT_THAT(shownMeshes(hole), ::testing::IsEmpty()); // its rim too

    std::map<std::string, double> swallowedAt, goneAt;
    // Handles turn empty when their piece is destroyed, which is how its disappearance is noticed
    // below.
    std::map<std::string, engine::ObjectHandle<engine::GameObject>> pieces;
    for (const char* name : {"g1", "g2", "o"})
        pieces[name] = named(name)->handle();
    // A negative time stands for a hole that has not landed yet.
    double groundAt = -1.0;
    bool circlingAfterGround = false;
    const double start = engine().time().time();
    // The condition also does the recording: each time it is asked it notes the first moment a
    // piece was swallowed or gone. The result of the run is not checked here, because the sizes
    // asserted afterwards show whether anything was missed.
    runUntil(
        [&] {
            const double now = engine().time().time() - start;
            // Landing is noted before the pieces are looked at, so a piece still circling in the
            // very pass that sees the landing already counts as an error.
            if (groundAt < 0.0 && hole.getBehaviour<BattleDisappear>())
                groundAt = now;
            for (auto& [name, h] : pieces) {
                if (h && !swallowedAt.count(name) && h->getBehaviour<BattleGoalInSkillHole>()) {
                    swallowedAt[name] = now;
                    SCOPED_TRACE(name);
                    auto* in = h->getBehaviour<BattleGoalInSkillHole>();
                    EXPECT_EQ(h->parent(), &hole);
                    EXPECT_FLOAT_EQ(in->turnSpeed, ctrl().turnSpeedInHole);
                    EXPECT_FLOAT_EQ(in->durationDisapear, ctrl().durationInHole);
                    const BattleDisappear* fade = h->getBehaviour<BattleDisappear>();
                    // The fade lasts as long as the circling, so a piece shrinks away over its
                    // whole time in the hole.
                    EXPECT_TRUE(fade && fade->durationDisapear == ctrl().durationInHole &&
                                fade->isChangeScale);
                    // With its colliders off, a swallowed piece can no longer touch the others or
                    // the hole that carries it.
                    for (engine::Collider* c : h->getBehaviours<engine::Collider>())
                        EXPECT_FALSE(c->enabled());
                }
                // A piece that vanished without being swallowed is not entered here, so it makes
                // the size check below fail.
                if (!h && swallowedAt.count(name) && !goneAt.count(name))
                    goneAt[name] = now;
                if (h && groundAt >= 0.0 && h->getBehaviour<BattleGoalInSkillHole>() &&
                    h->getBehaviour<BattleGoalInSkillHole>()->enabled())
                    circlingAfterGround = true;
            }
            return goneAt.size() == pieces.size() && eventCount("CHAPTER_VICTORY") > 0;
        },
        5.0);
    ASSERT_EQ(swallowedAt.size(), 3u);
    ASSERT_EQ(goneAt.size(), 3u);
    for (const auto& [name, at] : swallowedAt) {
        SCOPED_TRACE(name);
        // Both moments are seen only when the condition is asked, so their difference can be off
        // by a little; 0.05 seconds covers that.
        EXPECT_NEAR(goneAt[name] - at, ctrl().durationInHole, 0.05);
        EXPECT_LT(at, groundAt) << "swallowed on the way, before the ground";
    }
    EXPECT_GT(groundAt, 0.0);
    EXPECT_FALSE(circlingAfterGround) << "the ground stops the circling";
    EXPECT_FALSE(ctrl().isUseSkill());
    EXPECT_EQ(eventCount("CHAPTER_VICTORY"), 1);
}

TEST_F(BattleAmmoSkillHoleTest, ItsWhirlGrowsInAtTheCentre) {
    addChapter(901, 4, 1, chapterTemplate({}));
    startBattle();
    loadChapter(901);
    // Aimed straight up in an empty chapter, the hole meets nothing while the test waits for its
    // whirl.
    engine::GameObject& hole = launch(10, rackPoint({0, 2, -1}), rackPoint({0, 3, -1}));
    ASSERT_TRUE(runUntil([&] { return named("Effect_Skill_Hole") != nullptr; }, 1.0));
    engine::GameObject& effect = *named("Effect_Skill_Hole");
    EXPECT_EQ(effect.parent(), &hole);
    EXPECT_EQ(effect.transform().localPosition(), glm::vec3(0.0f));
    auto* grow = effect.getBehaviour<BattleSkillHoleEffect>();
    ASSERT_NE(grow, nullptr);
    // This is the size the whirl grows towards, so it can be compared exactly at whatever stage
    // the growth is.
    EXPECT_EQ(grow->endScale, glm::vec3(BattleAmmoSkillHole::skillEffectScale));
}

// Through the controller: the armed hole meets nothing but the ground; the skill ends there, no
// shot starts while the hole exists, and the shot after it is an ordinary one.
TEST_F(BattleAmmoSkillHoleTest, AHoleMeetingNoGoalEndsTheSkillAtTheGround) {
    // The only goal stands on its deck at x 1.5, away from the shots at x 0 and x -1, so it
    // survives and the chapter cannot be won.
    addChapter(901, 8, 1,
               chapterTemplate({platformNode("deck", {0.4f, 0.1f, 0.4f}, {1.5f, 0.05f, 0}),
                                goalNode("aside", "kwib_goal_wood", {0.1f, 0.1f, 0.1f}, {1.5f, 0.15f, 0})}));
    startBattle();
    loadChapter(901);
    ctrl().UseSkill(false);
    fireAt(rackPoint({0, 0, -1.5f}));
    ASSERT_TRUE(runUntil([&] { return ctrl().transPaodan()->findChild("10") != nullptr; }, 1.0));
    engine::GameObject* hole = ctrl().transPaodan()->findChild("10");
    ASSERT_NE(hole->getBehaviour<BattleAmmoSkillHole>(), nullptr);
    auto holeHandle = hole->handle();
    // The count is read after the hole has left the muzzle, so the comparison below covers only
    // the refused shot.
    const int left = ctrl().ammoCount();
    ASSERT_EQ(hole->getBehaviour<BattleDisappear>(), nullptr) << "the hole leaves the muzzle in flight";
    EXPECT_TRUE(ctrl().isUseSkill());
    fireAt(rackPoint({0, 0.5f, 0}));
    EXPECT_EQ(ctrl().ammoCount(), left) << "no shot while the hole exists";
    ASSERT_TRUE(runUntil([&] { return hole->getBehaviour<BattleDisappear>() != nullptr; }, 3.0));
    EXPECT_FALSE(ctrl().isUseSkill());
    // Landing ends the skill but not the hole, which still has to fade for durationDisappear. The
    // next shot is fired only once the handle is empty, since a hole that still exists blocks it.
    ASSERT_TRUE(runUntil([&] { return !holeHandle; }, ctrl().durationDisappear + 0.5));
    EXPECT_NE(named("aside"), nullptr);
    EXPECT_EQ(named("aside")->getBehaviour<BattleGoalInSkillHole>(), nullptr);
    EXPECT_EQ(eventCount("CHAPTER_VICTORY"), 0);

    fireAt(rackPoint({-1, 0.5f, 0}));
    // Shells are found under the controller by their type number, so "1" here, after "10" above,
    // shows that the skill no longer replaces the shell.
    ASSERT_TRUE(runUntil([&] { return ctrl().transPaodan()->findChild("1") != nullptr; }, 1.0));
    engine::GameObject* next = ctrl().transPaodan()->findChild("1");
    EXPECT_EQ(next->getBehaviour<BattleAmmo>()->typeId, 1);
    EXPECT_NE(next->getBehaviour<BattleAmmo1>(), nullptr);
}

} // namespace

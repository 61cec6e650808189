/*
 * Launches the shell of type 4, a root with two parts named "1" and "2" that are joined and spin
 * together, and checks what separates them. The joint is looked up on part "1" and the spin is the
 * TurnRound on the root, so the two can end independently. A goal ends both, the ground ends only
 * the joint, and a temporary piece ends neither. The last test fires through the controller
 * instead of launching directly, to check the ammo count.
 */
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/BattleAmmo.h"
#include "game/battle/BattleAmmo4.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleDisappear.h"
#include "game/battle/TurnRound.h"
#include "game/player/PlayerPaoDan.h"
#include "support/ShellFixture.h"

#include <cmath>

using namespace Tankorb;

namespace {

class BattleAmmo4Test : public testsupport::ShellFixture {
protected:
    void addTheChapter() {
        addChapter(
            901, 4, 1,
            chapterTemplate({goalNode("goal", "kwib_goal_wood", {0.25f, 0.25f, 0.25f}, {0, 0.5f, 0.4f})}));
    }
    // Pass true when the test has already added chapter 901 because something had to happen
    // between adding it and starting the battle.
    void play(bool chapterAdded = false) {
        if (!chapterAdded)
            addTheChapter();
        startBattle();
        loadChapter(901);
    }
    static TurnRound* spin(engine::GameObject& root) { return root.getBehaviour<TurnRound>(); }
    static bool joined(engine::GameObject& root) {
        return root.findChild("1")->getBehaviour<engine::FixedJoint>() != nullptr;
    }
    static float gap(engine::GameObject& root) {
        return glm::distance(root.findChild("1")->transform().position(),
                             root.findChild("2")->transform().position());
    }
    // Runs until one part has touched something (its velocity turned away from the launch).
    bool runUntilHit(engine::GameObject& root, glm::vec3 dir) {
        // dir must have length 1. A part counts as turned once its velocity points more than about
        // 26 degrees away from dir: at speed 5 with 4 along dir, 4 is less than 4.5, so it has
        // hit. A part standing still gives 0 < 0 and does not count.
        return runUntil(
            [&] {
                for (const char* part : {"1", "2"}) {
                    auto* rb = root.findChild(part)->getBehaviour<engine::Rigidbody>();
                    if (glm::dot(rb->velocity(), dir) < 0.9f * glm::length(rb->velocity()))
                        return true;
                }
                return false;
            },
            1.0);
    }
};

TEST_F(BattleAmmo4Test, LaunchFacesBothPartsAlongTheRootAndSpinsTheRootOnce) {
    play();
    engine::GameObject& root = launch(4, rackPoint({0, 1.5f, -1}), rackPoint({0.5f, 2, 0}));
    const glm::vec3 forward = root.transform().forward();
    for (const char* part : {"1", "2"}) {
        engine::GameObject& p = *root.findChild(part);
        EXPECT_EQ(p.getBehaviour<BattleAmmo>()->typeId, 4);
        EXPECT_NE(p.getBehaviour<BattleAmmo4>(), nullptr);
        const glm::vec3 v = p.getBehaviour<engine::Rigidbody>()->velocity();
        EXPECT_NEAR(glm::length(v), ctrl().shootVelocity, 1e-3f);
        EXPECT_GT(glm::dot(glm::normalize(v), forward), 0.9999f);
    }
    // Both parts carry a BattleAmmo4, yet the root must end up with a single TurnRound; a second
    // one would add its own turning.
    ASSERT_EQ(root.getBehaviours<TurnRound>().size(), 1u);
    EXPECT_FLOAT_EQ(spin(root)->angleSpeedZ, ctrl().ammo4TurnSpeed);
    EXPECT_TRUE(joined(root));
}

TEST_F(BattleAmmo4Test, ATemporaryPieceNeitherSplitsNorStopsIt) {
    play();
    // The panel is placed after the chapter is loaded and stands between the muzzle at z -0.3 and
    // the goal at z 0.4, so the shell meets it first.
    engine::GameObject& kqq =
        placeGoal("kqq", "kwib_kqq", {0.5f, 0.5f, 0.02f}, {0, 0.5f, 0.1f}, 0.0f); // a static panel
    // The panel is destroyed during the run, so its end is watched through a handle; the reference
    // must not be used after that.
    auto kqqHandle = kqq.handle();
    engine::GameObject& root = launch(4, rackPoint({0, 0.5f, -0.3f}), rackPoint({0, 0.5f, 0}));
    ASSERT_TRUE(runUntil([&] { return !kqqHandle; }, 1.0));
    EXPECT_TRUE(joined(root));
    EXPECT_TRUE(spin(root)->enabled());
    const glm::quat before = root.transform().localRotation();
    runFrames(3);
    // The absolute value is taken because a quaternion and its negative are the same rotation. A
    // dot of 0.9999 is a turn of about 1.6 degrees, so three frames must turn the root further
    // than that.
    EXPECT_LT(std::fabs(glm::dot(before, root.transform().localRotation())), 0.9999f) << "still spinning";
}

TEST_F(BattleAmmo4Test, AGoalSplitsThePartsAndStopsTheSpin) {
    play();
    engine::GameObject& root = launch(4, rackPoint({0, 0.5f, -0.3f}), rackPoint({0, 0.5f, 0.4f}));
    ASSERT_TRUE(runUntilHit(root, root.transform().forward()));
    // The spin is already off when the hit is noticed, while the joint is checked two frames
    // later.
    EXPECT_FALSE(spin(root)->enabled());
    runFrames(2);
    EXPECT_FALSE(joined(root));
    const glm::quat stopped = root.transform().localRotation();
    runFrames(3);
    EXPECT_EQ(root.transform().localRotation(), stopped);
}

TEST_F(BattleAmmo4Test, TheGroundSplitsThePartsAndTheSpinGoesOn) {
    play();
    // At x -1 the path stays clear of the goal at x 0, and it runs down at 45 degrees from a
    // height of 0.1, so the ground is the first thing met.
    const glm::vec3 from = rackPoint({-1, 0.1f, -0.5f});
    engine::GameObject& root = launch(4, from, from + glm::vec3(0, -1, 1));
    ASSERT_TRUE(runUntil(
        [&] {
            // A part that touched the ground is known by its BattleDisappear, so no change of
            // velocity is needed here.
            return root.findChild("1")->getBehaviour<BattleDisappear>() ||
                   root.findChild("2")->getBehaviour<BattleDisappear>();
        },
        1.0));
    EXPECT_TRUE(spin(root)->enabled());
    runFrames(2);
    EXPECT_FALSE(joined(root));
}

// Through the controller: one tap fires both parts and counts one shell.
TEST_F(BattleAmmo4Test, OneShotCountsOneShellForBothParts) {
    addTheChapter();
    startGame();
    // The shell is lent after the game starts and before the battle does. That is why the chapter
    // is added separately above and play is told not to add it again.
    PlayerPaoDan::inst().set_usingPaoDanId_AD(4); // lent for this battle
    play(true);
    const int before = ctrl().ammoCount();
    fireAt(rackPoint({0, 0.5f, 0.4f}));
    ASSERT_TRUE(runUntil([&] { return eventCount("SHOOTED") == 1; }, 1.0));
    // Two BattleAmmo parts leave the muzzle, but the count may fall only by one: from 4 to 3, not
    // to 2.
    EXPECT_EQ(ctrl().ammoCount(), before - 1);
    engine::GameObject* root = ctrl().transPaodan()->findChild("4");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getBehavioursInChildren<BattleAmmo>().size(), 2u);
    EXPECT_NE(spin(*root), nullptr);
    EXPECT_TRUE(joined(*root));
}

} // namespace

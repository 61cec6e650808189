/*
 * Fires the shell of type 2 at floating goals and checks that it blasts once, at the first goal it
 * meets, and then behaves like a plain shell. The tests write effect files and add chapters first,
 * then start the battle, load a chapter and launch. After that they run frames until the flag
 * ammoEffectValid drops or the explosion object appears in the scene. The outcome is read from the
 * scene: the number of explosion objects, and which glass goals are gone or on their way out.
 */
#include "engine/runtime/Engine.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/BattleAmmo.h"
#include "game/battle/BattleAmmo2.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleDisappear.h"
#include "game/core/GameCtrl.h"
#include "support/ShellFixture.h"

#include <filesystem>

using namespace Tankorb;

namespace {

class BattleAmmo2Test : public testsupport::ShellFixture {
protected:
    // Floating goals in the rack's frame: the struck goal on the line of fire, a glass goal
    // beside it within the blast and one far from it.
    static std::vector<nlohmann::json> pieces(const std::string& struckTag) {
        // The glass pieces stand 0.15 and 0.9 to the side of the struck goal. The blast tests hold
        // only while the reach of the blast lies between the two, so a change to that reach or to
        // these positions has to keep one inside and one outside.
        return {goalNode("struck", struckTag, {0.1f, 0.1f, 0.1f}, {0, 0.5f, 0}),
                goalNode("near glass", "kwib_goal_glass", {0.1f, 0.1f, 0.1f}, {0.15f, 0.5f, 0}),
                goalNode("far glass", "kwib_goal_glass", {0.1f, 0.1f, 0.1f}, {0.9f, 0.5f, 0})};
    }
    void writeEffects() {
        for (const char* effect : {"Effect_Ammo_2_explosion", "Effect_Glass_break", "Effect_Bomb_explosion"})
            writeBattleEffect(effect);
    }
    engine::GameObject& fireAtStruck() {
        // The shell starts 0.4 in front of the struck goal at the same x and height, so it flies
        // along z and does not touch the glass beside it on the way.
        return launch(2, rackPoint({0, 0.5f, -0.4f}), rackPoint({0, 0.5f, 0}), 5.0f);
    }
    [[nodiscard]] bool broken(const engine::ObjectHandle<engine::GameObject>& goal) const {
        // A goal that is breaking stays in the scene for a while with a BattleDisappear on it, so
        // both stages count. The handle has to be taken while the goal still exists, and the empty
        // check must come first because the second half dereferences it.
        return !goal || goal->getBehaviour<BattleDisappear>() != nullptr;
    }
};

// Any goal blasts, wood and stone included (which a plain shell would only knock).
TEST_F(BattleAmmo2Test, BlastsAtTheFirstGoalWhateverItsKind) {
    writeEffects();
    const std::vector<std::string> tags = {"kwib_goal_wood", "kwib_goal_stone", "kwib_goal_glass_cone"};
    // Each tag gets a chapter of its own, 901 to 903, so a round starts with whole glass and not
    // with what the previous blast left.
    for (size_t i = 0; i < tags.size(); ++i)
        addChapter(901 + static_cast<int>(i), 4, 1, chapterTemplate(pieces(tags[i])));
    startBattle();
    for (size_t i = 0; i < tags.size(); ++i) {
        SCOPED_TRACE(tags[i]);
        loadChapter(901 + static_cast<int>(i));
        auto nearGlass = named("near glass")->handle();
        auto farGlass = named("far glass")->handle();
        engine::GameObject& shell = fireAtStruck();
        auto* power = shell.getBehaviour<BattleAmmo2>();
        ASSERT_TRUE(runUntil([&] { return !power->ammoEffectValid; }, 1.0));
        ASSERT_TRUE(runUntil([&] { return countNamed("Effect_Ammo_2_explosion") == 1; }, 1.0));
        engine::GameObject* effect = named("Effect_Ammo_2_explosion");
        EXPECT_EQ(effect->parent(), shell.parent());
        // Both objects have the same parent, so their local scales compare directly: a shell at
        // scale 0.4 must give an explosion at 1.0.
        EXPECT_NEAR(effect->transform().localScale().x, 2.5f * shell.transform().localScale().x, 1e-4f);
        EXPECT_NE(effect->getBehaviour<BattleDisappear>(), nullptr);
        EXPECT_FALSE(effect->getBehaviour<BattleDisappear>()->isChangeScale);
        EXPECT_TRUE(runUntil([&] { return broken(nearGlass); }, 1.0))
            << "the blast reaches the glass beside it";
        // The extra half second gives a late break or a second explosion time to show before the
        // two checks that nothing more happened.
        runSeconds(0.5);
        EXPECT_FALSE(broken(farGlass));
        EXPECT_EQ(countNamed("Effect_Ammo_2_explosion"), 1) << "one blast per shell";
    }
}

TEST_F(BattleAmmo2Test, AfterItsBlastItIsAPlainShell) {
    writeEffects();
    // Both glasses stand 2 away from the struck goal, well beyond the 0.9 that the blast leaves
    // untouched, so only the contacts made by hand below can break them.
    addChapter(901, 4, 1,
               chapterTemplate({goalNode("struck", "kwib_goal_wood", {0.1f, 0.1f, 0.1f}, {0, 0.5f, 0}),
                                goalNode("glass a", "kwib_goal_glass", {0.1f, 0.1f, 0.1f}, {2, 0.5f, 0}),
                                goalNode("glass b", "kwib_goal_glass", {0.1f, 0.1f, 0.1f}, {-2, 0.5f, 0})}));
    startBattle();
    loadChapter(901);
    engine::GameObject& shell = fireAtStruck();
    auto* power = shell.getBehaviour<BattleAmmo2>();
    ASSERT_TRUE(runUntil([&] { return countNamed("Effect_Ammo_2_explosion") == 1; }, 1.0));
    auto* rb = shell.getBehaviour<engine::Rigidbody>();
    auto glassA = named("glass a")->handle();
    auto glassB = named("glass b")->handle();
    engine::Collision hit;
    // A later goal contact at speed: the glass breaks and nothing blasts again.
    rb->setVelocity({0, 8, 0});
    hit.gameObject = glassA.get();
    // Calling the handler directly fixes the speed at the moment of contact. The velocity has to
    // be set just before the call, with no frame in between that could change it.
    power->onCollisionEnter(hit);
    // A slow contact leaves the glass whole.
    rb->setVelocity({0, 0.2f, 0});
    hit.gameObject = glassB.get();
    power->onCollisionEnter(hit);
    runSeconds(1.0);
    EXPECT_TRUE(broken(glassA));
    EXPECT_FALSE(broken(glassB));
    EXPECT_EQ(countNamed("Effect_Ammo_2_explosion"), 1);
}

TEST_F(BattleAmmo2Test, WithoutItsEffectThereIsNoBlast) {
    writeEffects();
    // Only the explosion file is taken away again; the other effects stay, so a missing blast can
    // come from nothing else.
    std::filesystem::remove(tempDir() /
                            (std::string(GameCtrl::resBattleEffectPath) + "Effect_Ammo_2_explosion.json"));
    addChapter(901, 4, 1, chapterTemplate(pieces("kwib_goal_wood")));
    startBattle();
    loadChapter(901);
    auto nearGlass = named("near glass")->handle();
    engine::GameObject& shell = fireAtStruck();
    // The power is spent at the goal even though no explosion can be made.
    ASSERT_TRUE(runUntil([&] { return !shell.getBehaviour<BattleAmmo2>()->ammoEffectValid; }, 1.0));
    // One second is as long as the blast test allows the near glass to break, so glass still whole
    // after it was not blasted.
    runSeconds(1.0);
    EXPECT_FALSE(broken(nearGlass));
    EXPECT_EQ(countNamed("Effect_Ammo_2_explosion"), 0);
}

} // namespace

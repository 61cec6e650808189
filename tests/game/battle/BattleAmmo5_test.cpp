/*
 * Checks the shell of type 5, which marks the goals sharing the struck goal's tag within reach and
 * lets them vanish one after another. A marked goal carries a BattleGoalInAmmo5Clear whose delay
 * grows with its distance from the shell. The first goal contact spends the power by dropping
 * ammoEffectValid, so a later one marks nothing. Bombs follow another rule: they are not marked,
 * and explode or stay depending on the speed of the shell.
 */
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/BattleAmmo5.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleGoalInAmmo5Clear.h"
#include "support/ShellFixture.h"

#include <map>

using namespace Tankorb;

namespace {

class BattleAmmo5Test : public testsupport::ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        for (const char* effect : {"Effect_Ammo_5_dis", "Effect_Ammo_5_dis2", "Effect_Bomb_explosion"})
            writeBattleEffect(effect);
    }
    [[nodiscard]] BattleGoalInAmmo5Clear* clearing(const char* name) const {
        engine::GameObject* o = named(name);
        // Null means either that the piece is gone or that it is not being cleared, so a check
        // that a piece was spared also needs proof that it still exists.
        return o ? o->getBehaviour<BattleGoalInAmmo5Clear>() : nullptr;
    }
};

TEST_F(BattleAmmo5Test, ClearsOnlyGoalsOfTheSameTagNearTheStruckGoalNearestFirst) {
    const glm::vec3 box(0.1f);
    // Each spared piece fails for one reason: "too far" has the right tag but stands 0.9 away,
    // while the cone and the glass are near but have another tag. The cone's tag begins with the
    // struck goal's whole tag, so a comparison by prefix would wrongly take it.
    addChapter(901, 4, 1,
               chapterTemplate({goalNode("struck", "kwib_goal_wood", box, {0, 0.5f, 0}),
                                goalNode("side", "kwib_goal_wood", box, {0.3f, 0.5f, 0}),
                                goalNode("behind", "kwib_goal_wood", box, {0, 0.5f, 0.45f}),
                                goalNode("too far", "kwib_goal_wood", box, {0.9f, 0.5f, 0}),
                                goalNode("cone", "kwib_goal_wood_cone", box, {-0.25f, 0.5f, 0}),
                                goalNode("glass", "kwib_goal_glass", box, {0, 0.8f, 0})}));
    startBattle();
    loadChapter(901);
    std::map<std::string, glm::vec3> where;
    for (const char* name : {"struck", "side", "behind"})
        where[name] = named(name)->transform().position();
    engine::GameObject& shell = launch(5, rackPoint({0, 0.5f, -0.4f}), rackPoint({0, 0.5f, 0}), 5.0f);
    // A handle is needed because this child is destroyed one frame after the contact, while the
    // shell object itself is still used below.
    auto visible = shell.children().front()->handle();
    auto* power = shell.getBehaviour<BattleAmmo5>();
    ASSERT_TRUE(runUntil([&] { return clearing("struck") != nullptr; }, 1.0));
    const glm::vec3 centre = shell.transform().position(); // the contact's step has just run
    EXPECT_FALSE(power->ammoEffectValid);
    runFrames(1);
    EXPECT_FALSE(visible) << "the shell's visible part goes";

    for (const char* name : {"too far", "cone", "glass"})
        EXPECT_EQ(clearing(name), nullptr) << name;
    // Delays follow the distance from the shell, ammo5ClearTime per ammo5Raduis, nearest at 0.
    const float perUnit = ctrl().ammo5ClearTime / ctrl().ammo5Raduis;
    // Subtracting the nearest distance makes the struck goal start at 0. With the shell 0.1 in
    // front of it, "side" is about 0.32 away and waits 0.22 times perUnit, and "behind" is 0.55
    // away and waits 0.45 times perUnit.
    const float nearest = glm::distance(where["struck"], centre);
    for (const char* name : {"struck", "side", "behind"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(clearing(name), nullptr);
        EXPECT_NEAR(clearing(name)->delay(), (glm::distance(where[name], centre) - nearest) * perUnit, 0.03f);
    }
    EXPECT_FLOAT_EQ(clearing("struck")->delay(), 0.0f);
    EXPECT_GT(clearing("behind")->delay(), clearing("side")->delay());

    // The power is spent: a later goal contact clears nothing more.
    engine::Collision again;
    // This piece has the matching tag, so only the spent power can keep it from being marked.
    again.gameObject = named("too far");
    power->onCollisionEnter(again);
    EXPECT_EQ(clearing("too far"), nullptr);
    auto struck = named("struck")->handle();
    auto behind = named("behind")->handle();
    EXPECT_TRUE(runUntil([&] { return !struck && !behind; }, 2.0));
    EXPECT_NE(named("cone"), nullptr);
}

TEST_F(BattleAmmo5Test, ATriggerGoalCountsToo) {
    nlohmann::json ghost = goalNode("ghost", "kwib_goal_glass", {0.2f, 0.2f, 0.2f}, {0, 0.5f, 0});
    // With a trigger collider the physics reports an overlap and not a collision, so the shell has
    // to react to both kinds of contact.
    ghost["colliders"][0]["isTrigger"] = true;
    addChapter(901, 4, 1, chapterTemplate({ghost}));
    startBattle();
    loadChapter(901);
    launch(5, rackPoint({0, 0.5f, -0.4f}), rackPoint({0, 0.5f, 0}), 5.0f);
    EXPECT_TRUE(runUntil([&] { return clearing("ghost") != nullptr; }, 1.0));
}

TEST_F(BattleAmmo5Test, ABombGoesOffOnlyWhenTheShellIsFast) {
    addChapter(901, 4, 1,
               chapterTemplate({goalNode("bomb fast", "kwib_goal_bomb", {0.1f, 0.1f, 0.1f}, {-1, 0.5f, 0}),
                                goalNode("bomb slow", "kwib_goal_bomb", {0.1f, 0.1f, 0.1f}, {1, 0.5f, 0})}));
    startBattle();
    loadChapter(901);
    struct Case {
        const char* bomb;
        float speed;
        bool goesOff;
    };
    // The speeds 8 and 0.2 lie on either side of the limit for setting off a bomb. The bombs stand
    // 2 apart, and the slow case also relies on the first explosion not reaching the second bomb.
    for (const Case& c : {Case{"bomb fast", 8.0f, true}, Case{"bomb slow", 0.2f, false}}) {
        SCOPED_TRACE(c.bomb);
        engine::GameObject& bomb = *named(c.bomb);
        // The shell starts well away from both bombs, so the only contact is the one handed to it
        // below, at exactly the speed set here.
        const glm::vec3 from = rackPoint({0, 1.5f, -2});
        engine::GameObject& shell = launch(5, from, from + glm::vec3(0, 1, 0));
        shell.getBehaviour<engine::Rigidbody>()->setVelocity({0, c.speed, 0});
        auto* power = shell.getBehaviour<BattleAmmo5>();
        engine::Collision hit;
        hit.gameObject = &bomb;
        power->onCollisionEnter(hit);
        // Even the slow contact that leaves the bomb whole uses up the power.
        EXPECT_FALSE(power->ammoEffectValid);
        EXPECT_EQ(bomb.getBehaviour<BattleGoalInAmmo5Clear>(), nullptr) << "a bomb is never cleared";
        // The handle is taken before the wait because the fast case destroys the bomb; an empty
        // handle afterwards means it went off.
        auto handle = bomb.handle();
        runSeconds(0.5);
        EXPECT_EQ(!handle, c.goesOff);
    }
}

} // namespace

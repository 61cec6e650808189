// A goal cleared by a kind-5 shell: it waits its delay, then stops, hides, shows the clearing
// effect of its kind and fades in the controller's clearing time.
#include "game/battle/BattleGoalInAmmo5Clear.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleDisappear.h"
#include "game/battle/BattleGoal.h"
#include "support/BattleFixture.h"

#include <gtest/gtest.h>

namespace Tankorb {
namespace {

constexpr glm::vec3 kGoalSize{0.1f, 0.1f, 0.1f};

class BattleGoalInAmmo5ClearTest : public testsupport::BattleFixture {
protected:
    // The shelf's top is at 0.05 + 0.05 = 0.1 and the goals' undersides at 0.15 - 0.05 = 0.1, so
    // they start at rest on it. Two goals are plain wood and the third is a cone, which gets a
    // different effect.
    engine::GameObject& chapter(bool withEffects, const nlohmann::json& props = nlohmann::json::object()) {
        addChapter(901, 3, 1,
                   chapterTemplate({platformNode("shelf", {2, 0.1f, 1}, {0, 0.05f, 0}),
                                    goalNode("a", "kwib_goal_wood", kGoalSize, {-0.4f, 0.15f, 0}),
                                    goalNode("b", "kwib_goal_wood", kGoalSize, {0, 0.15f, 0}),
                                    goalNode("c", "kwib_goal_wood_cone", kGoalSize, {0.4f, 0.15f, 0})}));
        // The effect files have to be written or removed before the battle starts, because the
        // frames run after the start preload them.
        for (const char* name : {"Effect_Ammo_5_dis", "Effect_Ammo_5_dis2"})
            if (withEffects)
                writeBattleEffect(name);
            else
                removeAsset(std::string("tankorb/effects_battle/") + name + ".json");
        startBattle(BattleCtrl::MODE_TIAOZHAN, props);
        runFrames(30); // the effects are preloaded
        return loadChapter(901);
    }
};

TEST_F(BattleGoalInAmmo5ClearTest, EachGoalStartsAfterItsDelay) {
    engine::GameObject& ch = chapter(true);
    // These are plain pointers and are read until about 0.44 s, so the controller's default
    // clearing time must be longer than that or the first goal would be gone too early.
    engine::GameObject* goals[] = {ch.findChild("a"), ch.findChild("b"), ch.findChild("c")};
    const float delays[] = {0.0f, 0.2f, 0.4f};
    for (int i = 0; i < 3; ++i)
        goals[i]->addBehaviour<BattleGoalInAmmo5Clear>().SetStartDelay(delays[i], 0.5f);
    // Visibility is asked again on each call, which gives the state of all three goals at that
    // moment in the order a, b, c.
    auto hidden = [&] {
        std::vector<bool> h;
        for (engine::GameObject* g : goals)
            h.push_back(!engine::MeshRenderer::isVisible(*g));
        return h;
    };
    runFrames(1); // a delay of 0 starts in the first frame
    EXPECT_EQ(hidden(), (std::vector<bool>{true, false, false}));
    // About 0.19 s have now passed, just short of the second delay of 0.2 s. The next 0.05 s go
    // past it, and the last 0.2 s bring the total to about 0.44 s, past the third delay of 0.4 s.
    runSeconds(0.17);
    EXPECT_EQ(hidden(), (std::vector<bool>{true, false, false}));
    runSeconds(0.05);
    EXPECT_EQ(hidden(), (std::vector<bool>{true, true, false}));
    runSeconds(0.2);
    EXPECT_EQ(hidden(), (std::vector<bool>{true, true, true}));
}

TEST_F(BattleGoalInAmmo5ClearTest, TheClearingStopsTheGoalShowsTheEffectOfItsKindAndFades) {
    // The clearing time is set to 0.3 s so that it differs clearly from the 5 s handed to
    // SetStartDelay below; the fade must take the controller's value.
    engine::GameObject& ch = chapter(true, {{"ammo5ClearDuration", 0.3}});
    engine::GameObject& wood = *ch.findChild("b");
    engine::GameObject& cone = *ch.findChild("c");
    auto woodHandle = wood.handle();
    for (engine::GameObject* g : {&wood, &cone}) {
        auto* rb = g->getBehaviour<engine::Rigidbody>();
        // Gravity and an upward speed are given first, so that the checks after one frame prove
        // the clearing took both away. Otherwise a goal at rest would pass without being stopped.
        rb->setUseGravity(true);
        rb->setVelocity({0, 1, 0});
        g->addBehaviour<BattleGoalInAmmo5Clear>().SetStartDelay(0.0f, 5.0f); // the 5 s are not used
    }
    runFrames(1);
    for (engine::GameObject* g : {&wood, &cone}) {
        auto* rb = g->getBehaviour<engine::Rigidbody>();
        EXPECT_EQ(rb->velocity(), glm::vec3(0.0f)) << g->name();
        EXPECT_FALSE(rb->useGravity()) << g->name();
        ASSERT_NE(g->getBehaviour<BattleDisappear>(), nullptr) << g->name();
        EXPECT_FALSE(g->getBehaviour<BattleDisappear>()->isChangeScale);
        EXPECT_FLOAT_EQ(g->getBehaviour<BattleDisappear>()->durationDisapear, 0.3f);
        EXPECT_NE(g->getBehaviour<BattleGoal>(), nullptr) << "the marker stays until the goal goes";
    }
    // The effect hangs under the goal with the name of its asset, so it moves and goes with the
    // goal. Plain wood gets the first effect and must not get the second, which belongs to the
    // cone.
    ASSERT_NE(wood.findChild("Effect_Ammo_5_dis"), nullptr);
    EXPECT_EQ(wood.findChild("Effect_Ammo_5_dis2"), nullptr);
    EXPECT_EQ(wood.findChild("Effect_Ammo_5_dis")->transform().localScale(), glm::vec3(0.55f));
    EXPECT_EQ(wood.findChild("Effect_Ammo_5_dis")->transform().localPosition(), glm::vec3(0.0f));
    ASSERT_NE(cone.findChild("Effect_Ammo_5_dis2"), nullptr);
    // With the first frame this makes about 0.27 s, still inside the 0.3 s fade; the next 0.1 s
    // lead to about 0.37 s, when the goal must be gone.
    runSeconds(0.25);
    EXPECT_NE(woodHandle.get(), nullptr);
    runSeconds(0.1);
    EXPECT_EQ(woodHandle.get(), nullptr);
}

TEST_F(BattleGoalInAmmo5ClearTest, WithoutItsEffectTheGoalIsClearedAllTheSame) {
    engine::GameObject& ch = chapter(false);
    engine::GameObject& g = *ch.findChild("a");
    auto handle = g.handle();
    g.addBehaviour<BattleGoalInAmmo5Clear>().SetStartDelay(0.0f, 0.5f);
    // A missing effect is logged and then skipped. The goal still has to fade within 0.7 s, so the
    // fade may not depend on the effect having been created.
    runSeconds(0.7);
    EXPECT_EQ(handle.get(), nullptr);
    EXPECT_TRUE(logged("no effect Effect_Ammo_5_dis"));
}

} // namespace
} // namespace Tankorb

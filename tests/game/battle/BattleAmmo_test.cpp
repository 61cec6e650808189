/*
 * Checks what a shell does from launch to disappearance: the body, speed and power it gets for its
 * kind, how it fades on the ground, and how it reacts to the pieces it touches. play builds a
 * fresh battle around a given list of pieces, and launch or a direct call then drives a
 * BattleAmmo. Results are read from the behaviours found on the shell and the goals, and through
 * handles, because most of these objects may be destroyed while the test runs. The armed skill
 * flag of the controller is shared by the shells of one battle.
 */
#include "engine/runtime/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "game/battle/BattleAmmo.h"
#include "game/battle/BattleAmmo1.h"
#include "game/battle/BattleAmmo2.h"
#include "game/battle/BattleAmmo3.h"
#include "game/battle/BattleAmmo5.h"
#include "game/battle/BattleAmmoSkillHole.h"
#include "game/battle/BattleAmmoSkillRobot.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleDisappear.h"
#include "game/battle/BattleGoalInSkillHole.h"
#include "support/ShellFixture.h"

#include <functional>

using namespace Tankorb;
using testsupport::ShellFixture;

namespace {

class BattleAmmoTest : public ShellFixture {
protected:
    // A chapter with nothing but the given pieces, loaded in a fresh battle.
    void play(const std::vector<nlohmann::json>& pieces) {
        // The effect files have to exist before the battle starts, so that its loading can find
        // them.
        for (const char* effect : {"Effect_Glass_break", "Effect_Bomb_explosion", "Effect_Skill_Hole"})
            writeBattleEffect(effect);
        addChapter(901, 4, 1, chapterTemplate(pieces));
        startBattle();
        loadChapter(901);
    }
    engine::GameObject& piece(const std::string& name) {
        engine::GameObject* o = named(name);
        // A missing piece throws with its name, which points at the cause; dereferencing the null
        // pointer would only crash.
        if (!o)
            throw std::logic_error("no piece " + name);
        return *o;
    }
};

template <typename T>
bool has(engine::GameObject& o) {
    return o.getBehaviour<T>() != nullptr;
}

TEST_F(BattleAmmoTest, LaunchGivesEachKindItsBodyAndPower) {
    play({});
    const BattleCtrl& c = ctrl();
    struct Case {
        int kind;
        float speed, mass;
        bool trigger, gravity, meshShown;
        // Tells whether the shell carries the behaviour of its kind and whether that behaviour
        // points back at this very BattleAmmo.
        std::function<bool(engine::GameObject&, BattleAmmo&)> power;
    };
    const std::vector<Case> cases = {
        {1, c.shootVelocity, 7.6f, false, true, true,
         [](auto& o, auto& a) { return o.template getBehaviour<BattleAmmo1>()->ammo.get() == &a; }},
        {2, c.shootVelocity, 7.6f, false, true, true,
         [](auto& o, auto& a) {
             // The type of o depends on the lambda's auto parameter, so the template keyword is
             // needed for the compiler to read the angle brackets as template arguments.
             auto* k = o.template getBehaviour<BattleAmmo2>();
             return k->ammo.get() == &a && k->ammoEffectValid;
         }},
        {3, c.shootVelocity, 7.6f, false, true, true,
         [](auto& o, auto& a) {
             auto* k = o.template getBehaviour<BattleAmmo3>();
             return k->ammo.get() == &a && k->ammoEffectValid;
         }},
        // The kind 5 template shows its visible part as a child: its root has no mesh to show.
        {5, c.shootVelocity, 7.6f, false, true, false,
         [](auto& o, auto& a) {
             auto* k = o.template getBehaviour<BattleAmmo5>();
             return k->ammo.get() == &a && k->ammoEffectValid;
         }},
        // A kind number without a power of its own is a plain shell.
        {7, c.shootVelocity, 7.6f, false, true, true,
         [](auto& o, auto& a) { return o.template getBehaviour<BattleAmmo1>()->ammo.get() == &a; }},
        {10, c.shootVelocitySkill, 1000000.0f, true, false, false,
         [](auto& o, auto& a) { return o.template getBehaviour<BattleAmmoSkillHole>()->ammo.get() == &a; }},
        {11, 0.0f, 7.6f, true, false, false,
         [](auto& o, auto& a) { return o.template getBehaviour<BattleAmmoSkillRobot>()->ammo.get() == &a; }},
    };
    float x = -2.0f;
    for (const Case& k : cases) {
        SCOPED_TRACE("kind " + std::to_string(k.kind));
        const glm::vec3 from = rackPoint({x, 1, -1});
        // The seven shells start side by side from x = -2.0 to 1.6, which keeps them 0.6 apart.
        x += 0.6f;
        engine::GameObject* made = nullptr;
        if (k.kind == 7) {
            // No template of its own: fired from the plain shell's.
            made = &scene().instantiate(*engine().resources().loadTemplate("tankorb/ammos/1"),
                                        ctrl().transPaodan());
            made->transform().setPosition(from);
            made->transform().lookAt(from + glm::vec3(0, 0.5f, 1));
            // The number passed to Shoot decides the kind, not the template: a shell built from
            // template 1 still reports typeId 7.
            made->addBehaviour<BattleAmmo>().Shoot(7, 7.6f);
        } else {
            made = &launch(k.kind, from, from + glm::vec3(0, 0.5f, 1));
        }
        engine::GameObject& shell = *made;
        BattleAmmo& ammo = *shell.getBehaviour<BattleAmmo>();
        EXPECT_EQ(ammo.typeId, k.kind);
        // Kinds above 5 count as skills, so kind 7 carries the flag even though it flies with the
        // plain shell's power.
        EXPECT_EQ(ammo.isSkill, k.kind > 5);
        auto* rb = shell.getBehaviour<engine::Rigidbody>();
        ASSERT_NE(rb, nullptr);
        EXPECT_EQ(shell.getBehaviours<engine::Rigidbody>().size(), 1u)
            << "the template's body is used, not doubled";
        EXPECT_FLOAT_EQ(rb->mass(), k.mass);
        EXPECT_EQ(rb->useGravity(), k.gravity);
        const glm::vec3 v = rb->velocity();
        EXPECT_NEAR(glm::length(v), k.speed, 1e-3f);
        // Kind 11 is launched with zero velocity, and a zero vector has no direction to normalize
        // and compare.
        if (k.speed > 0.0f) {
            EXPECT_GT(glm::dot(glm::normalize(v), shell.transform().forward()), 0.999f);
        }
        for (engine::Collider* col : shell.getBehaviours<engine::Collider>())
            EXPECT_EQ(col->isTrigger(), k.trigger);
        EXPECT_EQ(engine::MeshRenderer::isVisible(shell), k.meshShown);
        EXPECT_TRUE(k.power(shell, ammo));
    }
}

TEST_F(BattleAmmoTest, GroundContactStartsOneFadeAndOnlySkillShellsEndTheSkill) {
    play({});
    // Armed before either shell flies, so the two landings can be told apart by what they do to
    // this flag.
    ctrl().UseSkill(false);
    ASSERT_TRUE(ctrl().isUseSkill());
    // A plain shell dropped onto the ground fades, and the armed skill stays armed.
    engine::GameObject& plain = launch(1, rackPoint({-1, 0.3f, 0}), rackPoint({-1, -1, 0}), 2.0f);
    ASSERT_TRUE(runUntil([&] { return has<BattleDisappear>(plain); }, 2.0));
    EXPECT_TRUE(ctrl().isUseSkill());
    BattleDisappear* fade = plain.getBehaviour<BattleDisappear>();
    plain.getBehaviour<BattleAmmo>()->doDisappear(); // a second touch
    EXPECT_EQ(plain.getBehaviours<BattleDisappear>().size(), 1u);
    // Comparing the pointer as well as the count rules out that the second touch replaced the
    // running fade with a fresh one.
    EXPECT_EQ(plain.getBehaviour<BattleDisappear>(), fade);
    auto handle = plain.handle();
    EXPECT_TRUE(runUntil([&] { return !handle; }, ctrl().durationDisappear + 0.5));

    // A skill shell reaching the ground ends the skill.
    engine::GameObject& hole = launch(10, rackPoint({1, 0.3f, 0}), rackPoint({1, -1, 0}));
    ASSERT_TRUE(runUntil([&] { return has<BattleDisappear>(hole); }, 3.0));
    EXPECT_FALSE(ctrl().isUseSkill());
}

TEST_F(BattleAmmoTest, VanishingStopsThePiecesAHoleSwallowed) {
    play({});
    engine::GameObject& shell = launch(1, rackPoint({0, 2, 0}), rackPoint({0, 3, 0}));
    // The pieces are nested two levels deep, so a search through the direct children alone would
    // leave deeper running.
    engine::GameObject& inner = scene().createObject("inner", &shell);
    engine::GameObject& deeper = scene().createObject("deeper", &inner);
    auto& a = inner.addBehaviour<BattleGoalInSkillHole>();
    auto& b = deeper.addBehaviour<BattleGoalInSkillHole>();
    shell.getBehaviour<BattleAmmo>()->doDisappear();
    EXPECT_FALSE(a.enabled());
    EXPECT_FALSE(b.enabled());
    EXPECT_TRUE(has<BattleDisappear>(shell));
}

TEST_F(BattleAmmoTest, TouchingATemporaryPieceRemovesEveryTemporaryPiece) {
    // The mass of 0 leaves the temporary pieces without a rigid body. The near one is large and
    // stands in the line of fire, the far one well to the side.
    play({goalNode("kqq near", "kwib_kqq", {0.3f, 0.3f, 0.05f}, {0, 0.3f, 0}, 0.0f),
          goalNode("kqq far", "kwib_kqq", {0.1f, 0.1f, 0.1f}, {1.5f, 0.3f, 0.5f}, 0.0f),
          goalNode("other", "kwib_goal_wood", {0.1f, 0.1f, 0.1f}, {-1.5f, 0.3f, 0.5f})});
    auto near = piece("kqq near").handle();
    auto far = piece("kqq far").handle();
    // From 0.5 in front of the piece at speed 5 the shell needs about a tenth of a second, well
    // inside the one second allowed below.
    launch(1, rackPoint({0, 0.3f, -0.5f}), rackPoint({0, 0.3f, 0}), 5.0f);
    ASSERT_TRUE(runUntil([&] { return !near; }, 1.0));
    EXPECT_FALSE(far) << "every temporary piece of the chapter goes, not only the one touched";
    EXPECT_NE(named("other"), nullptr);
}

TEST_F(BattleAmmoTest, OrdinaryReactionByTagAndSpeed) {
    struct Case {
        std::string tag;
        bool fast;
        bool removed; // the goal is gone (broken or blown up) a second later
    };
    const std::vector<Case> cases = {
        {"kwib_goal_glass", true, true},      {"kwib_goal_glass", false, false},
        {"kwib_goal_glass_cone", true, true}, {"kwib_goal_bomb", true, true},
        {"kwib_goal_bomb", false, false},     {"kwib_goal_wood", true, false},
        {"kwib_goal_stone", true, false},     {"kwib_obstacle", true, false},
    };
    std::vector<nlohmann::json> goals;
    // Goals stand at x = -4.2, -3.0 and so on up to 4.2. The gap of 1.2 keeps a bomb that goes off
    // from disturbing its neighbours' results.
    for (size_t i = 0; i < cases.size(); ++i)
        goals.push_back(goalNode("g" + std::to_string(i), cases[i].tag, {0.1f, 0.1f, 0.1f},
                                 {-4.2f + 1.2f * static_cast<float>(i), 0.5f, 0}));
    play(goals);
    std::vector<engine::ObjectHandle<engine::GameObject>> handles;
    for (size_t i = 0; i < cases.size(); ++i) {
        // A shell flying up into the sky, far from the goals, at the speed of the case.
        const glm::vec3 from = rackPoint({-4.2f + 1.2f * static_cast<float>(i), 1.5f, -2});
        engine::GameObject& shell = launch(1, from, from + glm::vec3(0, 1, 0));
        // Replaces the launch speed, because the reaction depends on how fast the shell is at the
        // touch: 10 counts as fast, 0.3 as slow.
        shell.getBehaviour<engine::Rigidbody>()->setVelocity({0, cases[i].fast ? 10.0f : 0.3f, 0});
        engine::GameObject& goal = piece("g" + std::to_string(i));
        // A handle is kept because the next call may destroy the goal.
        handles.push_back(goal.handle());
        // Called directly, so the reaction is tested without depending on a real collision and its
        // bounce.
        shell.getBehaviour<BattleAmmo>()->dealShootGoal(goal);
    }
    runSeconds(1.0);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].tag + (cases[i].fast ? " fast" : " slow"));
        // A dead handle or a running fade counts as removed. The handle is tested first because it
        // must not be dereferenced once its object is gone.
        EXPECT_EQ(!handles[i] || has<BattleDisappear>(*handles[i]), cases[i].removed);
    }
}

} // namespace

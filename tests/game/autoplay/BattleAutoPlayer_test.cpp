// The built-in player: which goal it picks, where it aims so that the shell meets the goal, and
// whole chapters played through the real controller and the real HUD, by touches only: to
// victory, to defeat when the shells run out, with the skill button's gauge and the robot, and the
// stand check of the chapter validator.
#include "game/autoplay/BattleAutoPlayer.h"
#include "game/battle_ui/BattleUI.h"
#include "game/battle_ui/BattleResultGuliWin.h"
#include "game/battle_ui/BattleUI_ChapterInfo.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/util/Random.h"
#include "game/autoplay/TapFinder.h"
#include "game/battle/BattleAmmo.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleGoal.h"
#include "game/events/EventListener.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/player/PlayerLab.h"
#include "game/store/PlayerPrefs.h"
#include "game/ui/LayerManager.h"
#include "support/BattleHudFixture.h"
#include "support/EngineFixture.h"
#include "uikit/UiGraph.h"
#include "uikit/UiRoot.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Tankorb::BattleAutoPlayer;
using Tankorb::BattleCtrl;

// --- the choice of goal ---

class BattleAutoPlayerChoiceTest : public testsupport::EngineFixture {
protected:
    std::vector<engine::GameObject*> goals(const std::vector<std::pair<std::string, glm::vec3>>& at) {
        std::vector<engine::GameObject*> out;
        for (const auto& [name, pos] : at) {
            engine::GameObject& o = scene().createObject(name);
            o.transform().setPosition(pos);
            out.push_back(&o);
        }
        return out;
    }
    // The camera of the battle scenes.
    const glm::vec3 eye{0.0f, 0.7f, -2.3f};
};

struct ChoiceCase {
    const char* name;
    std::vector<std::pair<std::string, glm::vec3>> goals;
    const char* expected;
};

class BattleAutoPlayerChoiceCases : public BattleAutoPlayerChoiceTest,
                                    public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(BattleAutoPlayerChoiceCases, PicksTheSameGoalWhateverTheSeed) {
    const ChoiceCase& c = GetParam();
    auto all = goals(c.goals);
    for (uint64_t seed = 1; seed <= 25; ++seed) {
        engine::Random random(seed);
        engine::GameObject* chosen = BattleAutoPlayer::ChooseGoal(all, eye, random);
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->name(), c.expected) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Racks, BattleAutoPlayerChoiceCases,
    ::testing::Values(
        // The bottom of a tower of three holds two goals up; the lone goal beside it is as low
        // and as near.
        ChoiceCase{"TheGoalThatHoldsOthersUp",
                   {{"lone", {0.6f, 0.05f, 3.0f}},
                    {"top", {0.0f, 0.45f, 3.0f}},
                    {"middle", {0.0f, 0.25f, 3.0f}},
                    {"bottom", {0.0f, 0.05f, 3.0f}}},
                   "bottom"},
        // A higher goal in the next column is not held up by its lower neighbour, so the nearer
        // lone goal wins.
        ChoiceCase{"ANeighbourInTheNextColumnIsNotHeldUp",
                   {{"beside", {0.0f, 0.05f, 3.0f}},
                    {"higher", {0.25f, 0.12f, 3.0f}},
                    {"near", {-0.6f, 0.05f, 1.0f}}},
                   "near"},
        ChoiceCase{
            "TheLowestOfLoneGoals", {{"high", {-0.6f, 0.6f, 3.0f}}, {"low", {0.6f, 0.1f, 3.0f}}}, "low"},
        ChoiceCase{
            "TheNearestOfEqualGoals", {{"far", {-0.8f, 0.1f, 8.0f}}, {"near", {0.8f, 0.1f, 3.0f}}}, "near"}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

TEST_F(BattleAutoPlayerChoiceTest, EqualGoalsAreChosenBySeededJitterAndASeedReplaysItsChoice) {
    auto all = goals({{"left", {-0.5f, 0.1f, 3.0f}}, {"right", {0.5f, 0.1f, 3.0f}}});
    std::map<std::string, int> picks;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random first(seed), again(seed);
        engine::GameObject* a = BattleAutoPlayer::ChooseGoal(all, eye, first);
        engine::GameObject* b = BattleAutoPlayer::ChooseGoal(all, eye, again);
        ASSERT_EQ(a, b) << "seed " << seed;
        ++picks[a->name()];
    }
    EXPECT_GT(picks["left"], 5);
    EXPECT_GT(picks["right"], 5);
}

struct StrikeCase {
    const char* name;
    // Boxes: name, centre, full size; the first one is struck.
    std::vector<std::tuple<std::string, glm::vec3, glm::vec3>> goals;
    glm::vec3 expected;
};

class BattleAutoPlayerStrikeTest : public BattleAutoPlayerChoiceTest,
                                   public ::testing::WithParamInterface<StrikeCase> {};

TEST_P(BattleAutoPlayerStrikeTest, StrikesWhereTheGoalMeetsTheOneOnIt) {
    const StrikeCase& c = GetParam();
    std::vector<engine::GameObject*> all;
    for (const auto& [name, at, size] : c.goals) {
        engine::GameObject& o = scene().createObject(name);
        o.transform().setPosition(at);
        engine::ColliderDef def;
        def.size = size;
        o.addBehaviour<engine::Collider>(def);
        all.push_back(&o);
    }
    const glm::vec3 p = BattleAutoPlayer::StrikePoint(*all.front(), all);
    EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Stacks, BattleAutoPlayerStrikeTest,
    ::testing::Values(
        StrikeCase{"NothingOnIt", {{"alone", {0.1f, 0.2f, 3.0f}, glm::vec3(0.12f)}}, {0.1f, 0.2f, 3.0f}},
        // The top face of the lower goal, under the line between the two centres.
        StrikeCase{"AGoalOnIt",
                   {{"lower", {0.0f, 0.1f, 3.0f}, glm::vec3(0.14f)},
                    {"upper", {0.02f, 0.23f, 3.0f}, glm::vec3(0.12f)}},
                   {0.01f, 0.17f, 3.0f}},
        // Of a tower, the goal right on it, not the one at the top.
        StrikeCase{"ATower",
                   {{"bottom", {0.0f, 0.1f, 3.0f}, glm::vec3(0.14f)},
                    {"top", {0.0f, 0.38f, 3.0f}, glm::vec3(0.14f)},
                    {"middle", {0.0f, 0.24f, 3.0f}, glm::vec3(0.14f)}},
                   {0.0f, 0.17f, 3.0f}},
        // A higher goal of the next column stands on something else: striking between the two
        // would send the shell through the gap.
        StrikeCase{"AHigherNeighbourBeside",
                   {{"lower", {0.0f, 0.1f, 3.0f}, glm::vec3(0.145f)},
                    {"neighbour", {-0.25f, 0.17f, 3.0f}, glm::vec3(0.145f)}},
                   {0.0f, 0.1f, 3.0f}}),
    [](const ::testing::TestParamInfo<StrikeCase>& info) { return std::string(info.param.name); });

TEST_F(BattleAutoPlayerChoiceTest, NoGoalNoChoice) {
    engine::Random random(1);
    EXPECT_EQ(BattleAutoPlayer::ChooseGoal({}, eye, random), nullptr);
}

// --- the aim ---

struct AimCase {
    const char* name;
    glm::vec3 target;
    float depth; // the controller's shootDistance
    float speed;
    float gravity;
};

class BattleAutoPlayerAimTest : public ::testing::TestWithParam<AimCase> {};

// A shell launched from the muzzle toward the aim point, flown in 0.02 s steps under gravity as
// the physics world flies it, passes within a goal's half size of the target.
TEST_P(BattleAutoPlayerAimTest, TheShellFlownTowardTheAimPointMeetsTheTarget) {
    const AimCase& c = GetParam();
    const glm::vec3 muzzle(0.0f, -0.1f, 0.3f);
    const glm::vec3 cameraPos(0.0f, 0.7f, -2.3f);
    const glm::vec3 forward = glm::normalize(glm::vec3(0.0f, -0.0954f, 0.9954f)); // pitched 5.5° down
    const glm::vec3 aim =
        BattleAutoPlayer::AimPoint(muzzle, c.target, cameraPos, forward, c.depth, c.speed, c.gravity);

    // The point lies at the depth the controller turns the screen point back at.
    EXPECT_NEAR(glm::dot(aim - cameraPos, forward), c.depth, 1e-3f);

    // A step covers half a unit at 25 units/s: measure to each step's segment, not its ends.
    auto toSegment = [](glm::vec3 a, glm::vec3 b, glm::vec3 q) {
        const glm::vec3 ab = b - a;
        const float t = std::clamp(glm::dot(q - a, ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.0f, 1.0f);
        return glm::distance(a + ab * t, q);
    };
    glm::vec3 p = muzzle;
    glm::vec3 v = glm::normalize(aim - muzzle) * c.speed;
    float closest = glm::distance(p, c.target);
    for (int step = 0; step < 5000 && p.z < c.target.z + 1.0f; ++step) {
        v.y -= c.gravity * 0.02f;
        const glm::vec3 next = p + v * 0.02f;
        closest = std::min(closest, toSegment(p, next, c.target));
        p = next;
    }
    EXPECT_LT(closest, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Distances, BattleAutoPlayerAimTest,
    ::testing::Values(AimCase{"NearRackLowGoal", {0.1f, -0.25f, 3.0f}, 5.3f, 25.0f, 2.0f},
                      AimCase{"MiddleRackHighGoal", {-0.3f, 0.4f, 5.0f}, 7.3f, 25.0f, 2.0f},
                      AimCase{"FarRackSideGoal", {0.6f, 0.0f, 8.0f}, 10.3f, 25.0f, 2.0f},
                      AimCase{"GoalBehindTheAimDepth", {0.0f, 0.0f, 8.0f}, 5.3f, 25.0f, 2.0f},
                      AimCase{"WeightlessSlowHole", {0.2f, 0.1f, 5.0f}, 7.3f, 3.0f, 0.0f}),
    [](const ::testing::TestParamInfo<AimCase>& info) { return std::string(info.param.name); });

// --- whole chapters through the controller ---

constexpr int kChapter = 901;

class BattleAutoPlayerTest : public testsupport::BattleHudFixture {
protected:
    void TearDown() override {
        Tankorb::BattleUI_ChapterInfo::forceChapterId = 0;
        BattleHudFixture::TearDown();
    }
    // A table with three wooden goals side by side on it, in the rack's frame (ground top at
    // y = 0), plus `extra` pieces.
    static nlohmann::json tableRack(std::vector<nlohmann::json> extra = {}) {
        std::vector<nlohmann::json> parts = {platformNode("table", {1.2f, 0.2f, 0.4f}, {0.0f, 0.1f, 0.0f}),
                                             goal("left", {-0.35f, 0.26f, 0.0f}),
                                             goal("middle", {0.0f, 0.26f, 0.0f}),
                                             goal("right", {0.35f, 0.26f, 0.0f})};
        parts.insert(parts.end(), extra.begin(), extra.end());
        return chapterTemplate(parts);
    }
    // One goal on a table behind a wall that stops every shell.
    static nlohmann::json walledRack() {
        return chapterTemplate({platformNode("table", {0.4f, 0.2f, 0.4f}, {0.0f, 0.1f, 0.0f}),
                                goal("hidden", {0.0f, 0.26f, 0.0f}),
                                platformNode("wall", {2.0f, 1.5f, 0.1f}, {0.0f, 0.75f, -0.5f})});
    }
    static nlohmann::json goal(const std::string& name, glm::vec3 pos) {
        return goalNode(name, "kwib_goal_wood", glm::vec3(0.12f), pos, 1.0f);
    }

    BattleAutoPlayer& addPlayer(bool autoplay = true, double checkStand = 0.0) {
        BattleAutoPlayer::Settings settings;
        settings.chapterId = kChapter;
        settings.autoplay = autoplay;
        settings.checkStandSeconds = checkStand;
        return scene().createObject("BattleAutoPlayer").addBehaviour<BattleAutoPlayer>(settings, outcome);
    }
    // Challenge mode: no new-player bonus and no cash multiplier, the shells are the chapter's.
    // The HUD's sequencer loads the test's chapter.
    void start(int fireCount, const nlohmann::json& rack, int instancePosition = 1) {
        addChapter(kChapter, fireCount, instancePosition, rack);
        openBattle();
    }
    void openBattle() {
        Tankorb::BattleUI_ChapterInfo::forceChapterId = kChapter;
        openHud(BattleCtrl::MODE_TIAOZHAN);
    }
    bool playToEnd(double maxSeconds = 60.0) {
        return runUntil([&] { return outcome->finished; }, maxSeconds);
    }
    [[nodiscard]] int goalsLeft() const {
        return static_cast<int>(engine::Engine::get().scene().findBehaviours<Tankorb::BattleGoal>().size());
    }

    std::shared_ptr<BattleAutoPlayer::Outcome> outcome = std::make_shared<BattleAutoPlayer::Outcome>();
};

TEST_F(BattleAutoPlayerTest, PlaysARackToVictoryAndStopsTheEngineWithoutReliving) {
    start(6, tableRack());
    addPlayer();
    ASSERT_TRUE(playToEnd()) << "no verdict; shots " << outcome->shots;
    EXPECT_EQ(outcome->verdict, "victory");
    EXPECT_TRUE(outcome->chapterLoaded);
    EXPECT_GE(outcome->shots, 1);
    EXPECT_LE(outcome->shots, 6);
    EXPECT_EQ(outcome->shots, eventCount("SHOOTED"));
    EXPECT_EQ(ctrl().ammoCount(), 6 - outcome->shots);
    EXPECT_EQ(eventCount("CHAPTER_CLEAR"), 1);
    EXPECT_EQ(eventCount("FU_HUO"), 0);
    EXPECT_EQ(ctrl().reliveCount(), 0);
    EXPECT_EQ(goalsLeft(), 0);
    EXPECT_TRUE(engine().quitRequested());
}

// Shells that all end on the wall: the chapter is lost once the last one has come to rest, and
// every shot after the first waited until the shells before it were slow or gone (or 2 s).
TEST_F(BattleAutoPlayerTest, ShellsSpentOnAWallEndInDefeatAndEveryShotWaitsForThePreviousToSettle) {
    start(3, walledRack());
    struct Shot {
        double time;
        bool earlierSettled;
    };
    std::vector<Shot> shots;
    Tankorb::EventManager::GetInstance().AddEventListener(
        Tankorb::GameEvents::SHOOTED, Tankorb::EventListener::Bind(this, "pace", [&](const std::any&) {
            // The shell just launched is the shell parent's last child; the others are earlier.
            bool settled = true;
            const auto& shells = ctrl().transPaodan()->children();
            for (size_t i = 0; i + 1 < shells.size(); ++i)
                for (auto* ammo : shells[i]->getBehavioursInChildren<Tankorb::BattleAmmo>())
                    if (!ammo->gameObject().isDestroyed() &&
                        !BattleCtrl::isLittleVelocity(ammo->gameObject()))
                        settled = false;
            shots.push_back({engine().time().time(), settled});
        }));
    addPlayer();
    const bool ended = playToEnd();
    Tankorb::EventManager::GetInstance().RemoveEventListener(Tankorb::GameEvents::SHOOTED,
                                                             Tankorb::EventListener::Bind(this, "pace", {}));
    ASSERT_TRUE(ended);
    EXPECT_EQ(outcome->verdict, "defeat");
    EXPECT_EQ(outcome->shots, 3);
    EXPECT_EQ(eventCount("CHAPTER_FAIL"), 1);
    EXPECT_EQ(eventCount("FU_HUO"), 0);
    EXPECT_EQ(goalsLeft(), 1);
    ASSERT_EQ(shots.size(), 3u);
    for (size_t i = 1; i < shots.size(); ++i) {
        const double gap = shots[i].time - shots[i - 1].time;
        EXPECT_GE(gap, 0.1) << "shot " << i;
        // The earlier shells were slow or gone when this one left, or 2 s had passed.
        EXPECT_TRUE(shots[i].earlierSettled || gap >= 2.0 - 1e-6) << "shot " << i << " after " << gap << " s";
    }
}

TEST_F(BattleAutoPlayerTest, WithoutAutoplayTheChapterIsLoadedAndNoShotIsFired) {
    start(4, tableRack());
    addPlayer(false);
    runSeconds(5.0);
    EXPECT_TRUE(outcome->chapterLoaded);
    EXPECT_EQ(ctrl().chapterId(), kChapter);
    EXPECT_EQ(outcome->shots, 0);
    EXPECT_EQ(ctrl().ammoCount(), 4);
    EXPECT_EQ(outcome->verdict, "none");
    EXPECT_FALSE(outcome->finished);
}

struct AimAtCase {
    const char* name;
    int instancePosition; // rack distance 1..3
    glm::vec3 goalAt;     // in the rack's frame
};

class BattleAutoPlayerAimAtTest : public BattleAutoPlayerTest,
                                  public ::testing::WithParamInterface<AimAtCase> {};

// One small goal on a thin post, wherever it stands: the first shell must strike it (and knock
// it off the post), so one shell is enough.
TEST_P(BattleAutoPlayerAimAtTest, TheFirstShellStrikesALoneGoalOnAPost) {
    const AimAtCase& c = GetParam();
    const glm::vec3 g = c.goalAt;
    const float postHeight = g.y - 0.06f;
    start(1,
          chapterTemplate({platformNode("post", {0.03f, postHeight, 0.03f}, {g.x, 0.5f * postHeight, g.z}),
                           goalNode("target", "kwib_goal_wood", glm::vec3(0.12f), g, 1.0f)}),
          c.instancePosition);
    addPlayer();
    ASSERT_TRUE(playToEnd(20.0));
    EXPECT_EQ(outcome->shots, 1);
    EXPECT_EQ(outcome->verdict, "victory");
}

INSTANTIATE_TEST_SUITE_P(Racks, BattleAutoPlayerAimAtTest,
                         ::testing::Values(AimAtCase{"NearLow", 1, {0.0f, 0.2f, 0.0f}},
                                           AimAtCase{"NearHighLeft", 1, {-0.5f, 0.7f, 0.0f}},
                                           AimAtCase{"MiddleRight", 2, {0.6f, 0.3f, 0.2f}},
                                           AimAtCase{"FarLow", 3, {0.0f, 0.15f, 0.0f}},
                                           AimAtCase{"FarHighSide", 3, {-0.8f, 0.9f, -0.3f}}),
                         [](const ::testing::TestParamInfo<AimAtCase>& info) {
                             return std::string(info.param.name);
                         });

// A panel over the aim point of the goal the player would take first: a touch there would hit
// the panel, so the player takes the other goal, and never touches the panel.
TEST_F(BattleAutoPlayerTest, AGoalWhoseAimPointIsCoveredIsLeftForOneItCanTouch) {
    const glm::vec3 low(0.0f, 0.15f, 0.0f), high(0.45f, 0.75f, 0.0f);
    start(2, chapterTemplate({platformNode("postLow", {0.03f, 0.09f, 0.03f}, {low.x, 0.045f, low.z}),
                              goalNode("low", "kwib_goal_wood", glm::vec3(0.12f), low, 1.0f),
                              platformNode("postHigh", {0.03f, 0.69f, 0.03f}, {high.x, 0.345f, high.z}),
                              goalNode("high", "kwib_goal_wood", glm::vec3(0.12f), high, 1.0f)}));
    engine::GameObject* lowGoal = scene().findByName("low");
    engine::GameObject* highGoal = scene().findByName("high");
    ASSERT_TRUE(lowGoal && highGoal);
    const glm::vec2 lowPixel = screenPointOf(lowGoal->transform().position());
    const glm::vec2 highPixel = screenPointOf(highGoal->transform().position());
    // A panel on the HUD's layer over the low goal (and the lift of its aim point), clear of the
    // high one.
    auto panel = std::make_shared<uikit::UiGraph>();
    const glm::vec2 topLeft = uikit::UiRoot::inst().screenToUi(lowPixel + glm::vec2(-60.0f, 90.0f));
    const glm::vec2 bottomRight = uikit::UiRoot::inst().screenToUi(lowPixel + glm::vec2(60.0f, -60.0f));
    panel->setPosition(topLeft);
    panel->setSize(bottomRight - topLeft);
    int panelTouches = 0;
    panel->onPointerDown([&](uikit::UiPointerEvent&) { ++panelTouches; });
    Tankorb::LayerManager::getInst().getLayer(Tankorb::LayerManager::Sprite)->addChild(panel);
    ASSERT_FALSE(Tankorb::TapFinder::Reaches(*panel, highPixel)) << "the panel covers both goals";

    addPlayer();
    ASSERT_TRUE(runUntil([&] { return outcome->shots >= 1; }, 10.0));
    runSeconds(4.0); // the shell lands; the low goal stays out of reach
    EXPECT_EQ(panelTouches, 0);
    EXPECT_EQ(outcome->shots, 1);
    EXPECT_EQ(scene().findByName("high"), nullptr) << "the shell went elsewhere";
    EXPECT_NE(scene().findByName("low"), nullptr);
}

// A window over the battle, even one that leaves the shooting area free (the encouragement),
// keeps the player from shooting until it has gone, as a person waits for it.
TEST_F(BattleAutoPlayerTest, NoShotWhileAWindowIsUp) {
    start(6, tableRack());
    double closedAt = -1.0;
    new Tankorb::BattleResultGuliWin([&] { closedAt = engine().time().time(); });
    runFrames(2);
    addPlayer();
    double firstShotAt = -1.0;
    ASSERT_TRUE(runUntil([&] {
        if (firstShotAt < 0.0 && outcome->shots > 0)
            firstShotAt = engine().time().time();
        return firstShotAt >= 0.0;
    }));
    ASSERT_GE(closedAt, 0.0) << "the window did not close";
    EXPECT_GT(firstShotAt, closedAt);
}

struct GaugeCase {
    const char* name;
    int energy;
    int skills;      // armed by the player
    int energyAfter; // in the store after the first shot
};

class BattleAutoPlayerGaugeTest : public BattleAutoPlayerTest,
                                  public ::testing::WithParamInterface<GaugeCase> {};

TEST_P(BattleAutoPlayerGaugeTest, AFullGaugeIsSpentOnTheHoleBeforeTheFirstShot) {
    const GaugeCase& c = GetParam();
    // The gauge as the HUD finds it when it opens.
    Tankorb::PlayerPrefs::SetInt(Tankorb::BattleUI::SKILL_ENERGY_KEY, c.energy);
    start(4, tableRack());
    std::vector<std::string> firstShells;
    Tankorb::EventManager::GetInstance().AddEventListener(
        Tankorb::GameEvents::SHOOTED, Tankorb::EventListener::Bind(this, "kind", [&](const std::any&) {
            if (firstShells.empty())
                for (engine::GameObject* shell : ctrl().transPaodan()->children())
                    firstShells.push_back(shell->name());
        }));
    addPlayer();
    const bool shot = runUntil([&] { return outcome->shots >= 1; }, 10.0);
    Tankorb::EventManager::GetInstance().RemoveEventListener(Tankorb::GameEvents::SHOOTED,
                                                             Tankorb::EventListener::Bind(this, "kind", {}));
    ASSERT_TRUE(shot);
    EXPECT_EQ(outcome->skills, c.skills);
    EXPECT_EQ(ctrl().useSkillCount(), c.skills);
    EXPECT_EQ(Tankorb::PlayerPrefs::GetInt(Tankorb::BattleUI::SKILL_ENERGY_KEY, -1), c.energyAfter);
    const std::string kind = c.skills > 0 ? "10" : std::to_string(ctrl().usingAmmoId());
    EXPECT_NE(std::find(firstShells.begin(), firstShells.end(), kind), firstShells.end())
        << "the first shell is not of kind " << kind;
}

INSTANTIATE_TEST_SUITE_P(Energy, BattleAutoPlayerGaugeTest,
                         ::testing::Values(GaugeCase{"Full", 100, 1, 0}, GaugeCase{"AboveFull", 130, 1, 0},
                                           GaugeCase{"OneShort", 99, 0, 99}),
                         [](const ::testing::TestParamInfo<GaugeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(BattleAutoPlayerTest, TheRobotShotWaitsForTheRobotToArrive) {
    addChapter(kChapter, 4, 1, tableRack());
    writeBattleEffect("Robot_enter");
    startGame();
    Tankorb::PlayerLab::inst().set_usingId(Tankorb::PlayerLab::ID_ROBOT);
    Tankorb::PlayerPrefs::SetInt(Tankorb::BattleUI::SKILL_ENERGY_KEY, 100);
    openBattle();
    ASSERT_TRUE(ctrl().isUsingRobot());
    addPlayer();
    ASSERT_TRUE(runUntil([&] { return outcome->shots >= 1; }, 10.0)) << "no shot";
    EXPECT_EQ(outcome->skills, 1);
    auto prepared = std::find(events.begin(), events.end(), "LAB_ROBOT_PREPARED");
    auto shot = std::find(events.begin(), events.end(), "SHOOTED");
    ASSERT_NE(prepared, events.end());
    EXPECT_LT(prepared - events.begin(), shot - events.begin()) << "the robot was fired before it arrived";
}

struct StandCase {
    const char* name;
    std::vector<std::string> extraGoals; // "floater": in the air; "sitter": on the ground
    bool stands;
    std::vector<std::string> moved;
    bool withTable = true; // false: the three goals of the rack hang in the air
    const char* verdict = "none";
};

class BattleAutoPlayerStandTest : public BattleAutoPlayerTest,
                                  public ::testing::WithParamInterface<StandCase> {};

TEST_P(BattleAutoPlayerStandTest, ReportsWhetherTheRackStandsOnceGravityIsOn) {
    const StandCase& c = GetParam();
    std::vector<nlohmann::json> extra;
    for (const std::string& name : c.extraGoals) {
        if (name == "floater")
            extra.push_back(goal(name, {0.0f, 0.8f, 0.6f})); // nothing below it but the ground
        else
            extra.push_back(goal(name, {0.8f, 0.06f, 0.0f})); // touching the ground: removed
    }
    nlohmann::json rack = tableRack(extra);
    if (!c.withTable)
        rack["children"].erase(rack["children"].begin()); // the table goes, its goals fall
    start(4, rack);
    addPlayer(true, 3.0);
    ASSERT_TRUE(playToEnd(10.0));
    EXPECT_TRUE(outcome->checkedStand);
    EXPECT_EQ(outcome->stands, c.stands);
    std::vector<std::string> moved = outcome->moved;
    std::sort(moved.begin(), moved.end());
    EXPECT_EQ(moved, c.moved);
    EXPECT_EQ(outcome->verdict, c.verdict);
    EXPECT_EQ(outcome->shots, 0);
    EXPECT_EQ(ctrl().ammoCount(), 4);
    if (std::string(c.verdict) == "none") {
        EXPECT_GE(engine().time().time(), 3.0); // watched for the whole time
    }
    EXPECT_LT(engine().time().time(), 4.0);
}

INSTANTIATE_TEST_SUITE_P(
    Racks, BattleAutoPlayerStandTest,
    ::testing::Values(StandCase{"StableTable", {}, true, {}},
                      StandCase{"AGoalInTheAirFalls", {"floater"}, false, {"floater"}},
                      StandCase{"AGoalOnTheGroundIsRemoved", {"sitter"}, false, {"sitter"}},
                      StandCase{"Both", {"sitter", "floater"}, false, {"floater", "sitter"}},
                      // Every goal reaches the ground before the time is up: the chapter is won
                      // by itself, and the check still reports.
                      StandCase{"EveryGoalFalls", {}, false, {"left", "middle", "right"}, false, "victory"}),
    [](const ::testing::TestParamInfo<StandCase>& info) { return std::string(info.param.name); });

} // namespace

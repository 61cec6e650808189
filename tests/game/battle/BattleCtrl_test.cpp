// The battle controller: set-up from the player's choices, shell counts of a chapter, chapter
// loading and placement, firing and refused shots, the timing of the verdict events, relive,
// explosions with chain reactions, glass breaking, the same-kind clearing schedule and the
// removal of temporary pieces.
#include "game/battle/BattleCtrl.h"

#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"
#include "game/battle/BattleAmmo.h"
#include "game/battle/BattleChapter.h"
#include "game/battle/BattleDisappear.h"
#include "game/battle/BattleGoal.h"
#include "game/battle/BattleGoalInAmmo5Clear.h"
#include "game/battle/BattleGround.h"
#include "game/battle/BattleTank.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/cash/PlayerCashTask.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLab.h"
#include "game/player/PlayerLvCheng.h"
#include "game/player/PlayerPaoDan.h"
#include "support/BattleFixture.h"

#include <gtest/gtest.h>

namespace Tankorb {
namespace {

using testsupport::BattleFixture;
using Events = std::vector<std::string>;

constexpr glm::vec3 kGoalSize{0.1f, 0.1f, 0.1f};

// One wooden goal standing on a platform, clear of the ground.
nlohmann::json oneGoalChapter() {
    // The shelf is 0.1 high around 0.05 and the goal 0.1 high around 0.15, so the goal's underside
    // meets the shelf's top at 0.1.
    return BattleFixture::chapterTemplate(
        {BattleFixture::platformNode("shelf", {0.6f, 0.1f, 0.6f}, {0, 0.05f, 0}),
         BattleFixture::goalNode("goal", "kwib_goal_wood", kGoalSize, {0, 0.15f, 0})});
}

// A quaternion and its negative describe the same rotation, hence the absolute value. The limit of
// 0.9999 lets the two differ by about 1.6 degrees.
bool sameRotation(const glm::quat& a, const glm::quat& b) {
    return std::abs(glm::dot(a, b)) > 0.9999f;
}

// Counts direct children only. Destroyed objects can stay in the list for a while after their
// removal, so they are skipped here.
int countChildrenNamed(const engine::GameObject& parent, const std::string& name) {
    int n = 0;
    for (const engine::GameObject* c : parent.children())
        if (!c->isDestroyed() && c->name() == name)
            ++n;
    return n;
}

class BattleCtrlTest : public BattleFixture {
protected:
    // A battle whose preloading chains have run, so shells and effects answer at once.
    BattleCtrl& readyBattle(int mode = BattleCtrl::MODE_NORMAL,
                            const nlohmann::json& props = nlohmann::json::object()) {
        BattleCtrl& c = startBattle(mode, props);
        // Thirty frames give the loads that answer on later frames time to finish. Tests that need
        // a load still pending call startBattle directly.
        runFrames(30);
        return c;
    }
};

// --- set-up ---

TEST_F(BattleCtrlTest, SetUpFindsTheAnchorsBuildsTheTankAndMarksTheGround) {
    BattleCtrl& c = readyBattle();
    EXPECT_TRUE(logged("BattleCtrl Awaked. "));
    ASSERT_NE(c.env(), nullptr);
    EXPECT_EQ(c.env()->name(), "changjing");
    ASSERT_NE(c.transTank(), nullptr);
    ASSERT_NE(c.transPaodan(), nullptr);
    ASSERT_NE(c.transJiazi(), nullptr);
    ASSERT_NE(c.transBounds(), nullptr);
    EXPECT_EQ(c.transTankPlayer()->name(), "tank");
    // Tank 1: the model "01" under the tank parent, tilted by -25 degrees, with its behaviour.
    ASSERT_EQ(c.transTank()->children().size(), 1u);
    engine::GameObject* model = c.transTank()->children()[0];
    EXPECT_EQ(model->name(), "01");
    ASSERT_NE(model->getBehaviour<BattleTank>(), nullptr);
    EXPECT_EQ(model->getBehaviour<BattleTank>()->tankId(), 1);
    EXPECT_TRUE(sameRotation(c.transTank()->transform().localRotation(),
                             engine::Transform::fromEuler({-25.0f, 0.0f, 0.0f})));
    // The ground and the five walls of the bounds remove goals.
    const auto grounds = scene().findAllWithTag("kwib_ground");
    EXPECT_EQ(grounds.size(), 6u);
    // Exactly one marker each: a second BattleGround would handle the same contact twice.
    for (engine::GameObject* g : grounds)
        EXPECT_EQ(g->getBehaviours<BattleGround>().size(), 1u) << g->name();
    // No chapter is loaded yet, so there are no shells and shooting stays locked.
    EXPECT_EQ(c.ammoCount(), 0);
    EXPECT_FALSE(c.canShoot());
    // The gravity field holds a positive strength, here the default of 2, and set-up turns it into
    // a downward vector.
    EXPECT_EQ(world().gravity(), glm::vec3(0.0f, -2.0f, 0.0f));
}

TEST_F(BattleCtrlTest, TheGeneratedBattleSceneProvidesEveryAnchor) {
    BattleCtrl& c = startBattleScene("Tankorb_Battle1");
    EXPECT_NE(c.env(), nullptr);
    EXPECT_NE(c.transTank(), nullptr);
    EXPECT_NE(c.transPaodan(), nullptr);
    EXPECT_NE(c.transJiazi(), nullptr);
    EXPECT_NE(c.transBounds(), nullptr);
    // The loop below would pass on an empty list, so this line makes sure that there is ground to
    // check.
    EXPECT_FALSE(scene().findAllWithTag("kwib_ground").empty());
    for (engine::GameObject* g : scene().findAllWithTag("kwib_ground"))
        EXPECT_NE(g->getBehaviour<BattleGround>(), nullptr) << g->name();
}

TEST_F(BattleCtrlTest, TuningFieldsComeFromTheSceneAndMalformedOnesAreRefused) {
    // The values go in as scene properties, so they must take effect during set-up: the world's
    // gravity below already follows the 3.5.
    BattleCtrl& c = startBattle(
        BattleCtrl::MODE_NORMAL,
        {{"gravity", 3.5}, {"checkSuccWait", 0.25}, {"chapterPositions", {{0, 0, 2}, {0, 0, 4}, {0, 0, 6}}}});
    EXPECT_FLOAT_EQ(c.gravity, 3.5f);
    EXPECT_FLOAT_EQ(c.checkSuccWait, 0.25f);
    EXPECT_EQ(c.chapterPositions[2], glm::vec3(0, 0, 6));
    EXPECT_FLOAT_EQ(c.shootVelocity, 25.0f); // absent: the default
    EXPECT_EQ(world().gravity(), glm::vec3(0.0f, -3.5f, 0.0f));

    // Malformed members are reported at their place and keep the defaults.
    BattleCtrl fresh;
    const std::vector<std::string> problems =
        fresh.loadProps({{"gravity", "strong"}, {"boundScales", {{1, 2}, {1, 2, 3}, {1, 2, 3}}}});
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("/gravity"), std::string::npos) << problems[0];
    // The path names the element inside the array: entry 0 has two components where three are
    // needed, while entries 1 and 2 are well formed.
    EXPECT_NE(problems[1].find("/boundScales/0"), std::string::npos) << problems[1];
    EXPECT_FLOAT_EQ(fresh.gravity, BattleCtrl().gravity);
    EXPECT_EQ(fresh.boundScales[0], BattleCtrl().boundScales[0]);
}

// A tank id and the tilt around x, in degrees, that its stand must take.
struct TiltCase {
    int tankId;
    float tilt;
};

class BattleCtrlTiltTest : public BattleCtrlTest, public ::testing::WithParamInterface<TiltCase> {};

TEST_P(BattleCtrlTiltTest, TheTankParentTiltsByTankId) {
    // This static override has to be set before the battle starts, as set-up picks the tank model
    // and the tilt from it.
    BattleCtrl::forceTankId = GetParam().tankId;
    BattleCtrl& c = startBattle();
    EXPECT_EQ(c.usingTankId(), GetParam().tankId);
    EXPECT_TRUE(sameRotation(c.transTank()->transform().localRotation(),
                             engine::Transform::fromEuler({GetParam().tilt, 0.0f, 0.0f})));
}

// The ids sit where the tilt changes: 3 and 4, 16 and 17, and 25 and 26 are neighbours with
// different values, so a bound shifted by one would fail.
INSTANTIATE_TEST_SUITE_P(Tanks, BattleCtrlTiltTest,
                         ::testing::Values(TiltCase{3, -25}, TiltCase{4, -20}, TiltCase{16, -20},
                                           TiltCase{17, -25}, TiltCase{22, -15}, TiltCase{25, -15},
                                           TiltCase{26, -25}),
                         [](const auto& info) { return "tank" + std::to_string(info.param.tankId); });

TEST_F(BattleCtrlTest, NormalModeTakesTheOneBattleChoicesAndClearsThem) {
    // The player objects need a started game, and the choices below must be made before the
    // battle, because set-up reads them once.
    startGame();
    PlayerData::me().usingTankId_AD = 3;
    PlayerPaoDan::inst().set_usingPaoDanId(2);
    // The choice for one battle wins over the owned shell: 2 is the lasting choice, 4 the one
    // expected below.
    PlayerPaoDan::inst().set_usingPaoDanId_AD(4);
    PlayerLab::inst().set_usingId_AD(PlayerLab::ID_ROBOT);
    PlayerLvCheng::inst().set_usingId_AD(2);
    BattleCtrl& c = startBattle(BattleCtrl::MODE_NORMAL);
    EXPECT_EQ(c.usingTankId(), 3);
    EXPECT_EQ(c.usingAmmoId(), 4);
    EXPECT_TRUE(c.isUsingRobot());
    // The skill fires kind 11 for the robot and kind 10 for the hole.
    EXPECT_EQ(c.skillAmmoId(), 11);
    // Set-up uses up the four choices made for one battle and puts -1, meaning none, in their
    // place, so the next battle falls back on the lasting ones.
    EXPECT_EQ(PlayerData::me().usingTankId_AD, -1);
    EXPECT_EQ(PlayerPaoDan::inst().usingPaoDanId_AD(), -1);
    EXPECT_EQ(PlayerLab::inst().usingId_AD(), -1);
    EXPECT_EQ(PlayerLvCheng::inst().usingId_AD(), -1);
}

TEST_F(BattleCtrlTest, OtherModesUseTheOwnedShellAndLeaveTheOneBattleShellChoice) {
    startGame();
    PlayerPaoDan::inst().set_usingPaoDanId(2);
    PlayerPaoDan::inst().set_usingPaoDanId_AD(4);
    PlayerLab::inst().set_usingId_AD(PlayerLab::ID_ROBOT);
    BattleCtrl& c = startBattle(BattleCtrl::MODE_ENDLESS);
    EXPECT_EQ(c.usingAmmoId(), 2);
    EXPECT_FALSE(c.isUsingRobot()); // the one-battle robot counts only in the normal mode
    EXPECT_EQ(c.skillAmmoId(), 10);
    // A choice that was not used must survive for the next normal battle, so it is not cleared
    // here.
    EXPECT_EQ(PlayerPaoDan::inst().usingPaoDanId_AD(), 4);
    EXPECT_EQ(PlayerLab::inst().usingId_AD(), PlayerLab::ID_ROBOT);
}

// A run's settings replace what set-up took from the player, each member on its own; a run
// without settings keeps the player's choices.
struct RunCase {
    const char* name;
    // The members are tank, shell, robot and shell count, in the order in which the cases below
    // fill them. A 0 or false leaves the player's choice in force.
    BattleCtrl::RunSettings run;
    int tank, ammo;
    bool robot;
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

class BattleCtrlRunTest : public BattleCtrlTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(BattleCtrlRunTest, TheRunsSettingsReplaceThePlayersChoices) {
    const RunCase& p = GetParam();
    startGame();
    // The player owns tank 2 and shell 2, values that differ from those the runs set, so a member
    // that was wrongly kept or replaced can be seen.
    PlayerData::me().set_usingTankId(2);
    PlayerPaoDan::inst().set_usingPaoDanId(2);
    BattleCtrl& c = startBattle(BattleCtrl::MODE_TIAOZHAN);
    // Applied after the start, when a tank already stands on its stand, so the call has to
    // exchange the model as well as the numbers.
    c.ApplyRunSettings(p.run);
    EXPECT_EQ(c.usingTankId(), p.tank);
    EXPECT_EQ(c.usingAmmoId(), p.ammo);
    EXPECT_EQ(c.isUsingRobot(), p.robot);
    EXPECT_EQ(c.skillAmmoId(), p.robot ? 11 : 10);
    // One model on the stand, of the run's tank, carrying the tank behaviour.
    ASSERT_EQ(c.transTank()->children().size(), 1u);
    engine::GameObject* model = c.transTank()->children()[0];
    ASSERT_NE(model->getBehaviour<BattleTank>(), nullptr);
    EXPECT_EQ(model->getBehaviour<BattleTank>()->tankId(), p.tank);
    // The shared instance has to point at the new model. If the old one cleared or kept it while
    // being destroyed, later users would reach the wrong tank.
    EXPECT_EQ(BattleTank::inst(), model->getBehaviour<BattleTank>());
    // Of the tanks in these cases only 5 has a stand tilted by -20; tank 2 keeps -25.
    EXPECT_TRUE(sameRotation(c.transTank()->transform().localRotation(),
                             engine::Transform::fromEuler({p.tank == 5 ? -20.0f : -25.0f, 0.0f, 0.0f})));
    // The save keeps the player's own choices.
    EXPECT_EQ(PlayerData::me().usingTankId(), 2);
    EXPECT_EQ(PlayerPaoDan::inst().usingPaoDanId(), 2);
}

INSTANTIATE_TEST_SUITE_P(Runs, BattleCtrlRunTest,
                         ::testing::Values(RunCase{"none", {}, 2, 2, false},
                                           RunCase{"tank", {5, 0, false, 0}, 5, 2, false},
                                           RunCase{"shell", {0, 4, false, 0}, 2, 4, false},
                                           RunCase{"robot", {0, 0, true, 0}, 2, 2, true},
                                           RunCase{"all", {5, 3, true, 6}, 5, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- shell counts ---

struct CountCase {
    const char* name;
    int mode;
    // The level being played is one more than this: 5 finished levels mean level 6, the last one
    // with bonus shells.
    int finishedLevels;
    bool cashOn;
    int fireCount;
    int runFireCount; // the run's shell count, 0 for none
    int expected;
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

class BattleCtrlCountTest : public BattleCtrlTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(BattleCtrlCountTest, ShellsOfTheChapter) {
    const CountCase& p = GetParam();
    addChapter(901, p.fireCount, 1, oneGoalChapter());
    startGame();
    // Both settings go in before the chapter is loaded, because the shell count is worked out at
    // loading.
    PlayerData::me().finishChapter = p.finishedLevels;
    PlayerCashPoint::isEnabled = p.cashOn;
    BattleCtrl& c = startBattle(p.mode);
    BattleCtrl::RunSettings run;
    run.fireCount = p.runFireCount;
    // The run's count must be known before loadChapter; applied later, it would miss the
    // calculation for this chapter.
    c.ApplyRunSettings(run);
    loadChapter(901);
    EXPECT_EQ(c.ammoTotal(), p.expected);
    EXPECT_EQ(c.ammoCount(), p.expected);
    EXPECT_TRUE(c.canShoot());
    // Levels belong to the normal mode; the other modes report 0.
    EXPECT_EQ(c.levelId(), p.mode == BattleCtrl::MODE_NORMAL ? p.finishedLevels + 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Chapters, BattleCtrlCountTest,
    ::testing::Values(
        // New players (level <= 6) get 5 more shells in the normal mode only.
        CountCase{"normal_level6_bonus", 0, 5, false, 4, 0, 9},
        CountCase{"normal_level7_nobonus", 0, 6, false, 4, 0, 4},
        CountCase{"endless_nobonus", 1, 0, false, 4, 0, 4},
        CountCase{"challenge_nobonus", 2, 0, false, 4, 0, 4},
        // The cash multipliers: 1.3 up to 10, 1.15 for 11 to 20, 1.1 above, halves to even.
        CountCase{"normal_level3_cash_13x115", 0, 2, true, 8, 0, 15},
        CountCase{"endless_cash_10x13", 1, 0, true, 10, 0, 13},
        CountCase{"challenge_cash_ignored", 2, 0, true, 10, 0, 10},
        CountCase{"cash_5x13_half_down_to_even", 1, 0, true, 5, 0, 6},
        CountCase{"cash_11x115", 1, 0, true, 11, 0, 13}, CountCase{"cash_20x115", 1, 0, true, 20, 0, 23},
        CountCase{"cash_21x11", 1, 0, true, 21, 0, 23},
        CountCase{"cash_25x11_half_up_to_even", 1, 0, true, 25, 0, 28},
        CountCase{"cash_55x11_exact_half_to_even", 1, 0, true, 55, 0, 60},
        // A run's shell count replaces the chapter's; bonus and multiplier still apply.
        CountCase{"forced_count_with_bonus", 0, 0, false, 4, 7, 12},
        CountCase{"forced_count_with_cash", 1, 0, true, 4, 10, 13}),
    [](const auto& info) { return std::string(info.param.name); });

// --- loading chapters ---

struct PlacementCase {
    // Counts from 1 in the chapter's row, while distIndex counts from 0, so position 3 reads the
    // third entry of the distance tables.
    int instancePosition;
    glm::vec3 rack;
    glm::vec3 bounds;
};

class BattleCtrlPlacementTest : public BattleCtrlTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(BattleCtrlPlacementTest, RackAndBoundsFollowTheChapterDistance) {
    addChapter(901, 4, GetParam().instancePosition, oneGoalChapter());
    BattleCtrl& c = startBattle();
    engine::GameObject& chapter = loadChapter(901);
    EXPECT_EQ(c.distIndex(), GetParam().instancePosition - 1);
    EXPECT_EQ(c.transJiazi()->transform().localPosition(), GetParam().rack);
    EXPECT_EQ(c.transBounds()->transform().localScale(), GetParam().bounds);
    EXPECT_EQ(chapter.name(), "901");
    EXPECT_EQ(chapter.transform().localPosition(), glm::vec3(0.0f));
    // The distance runs from the camera to the rack along z: a rack at 3 gives 3 + 2.3 = 5.3.
    // Firing uses it as the depth of the target.
    EXPECT_NEAR(c.shootDistance(), GetParam().rack.z + 2.3f, 1e-5f); // the camera stands at z = -2.3
}

INSTANTIATE_TEST_SUITE_P(Distances, BattleCtrlPlacementTest,
                         ::testing::Values(PlacementCase{1, {0, -0.3f, 3}, {0.2f, 0.2f, 0.2f}},
                                           PlacementCase{2, {0, -0.3f, 5}, {0.2f, 0.2f, 0.25f}},
                                           PlacementCase{3, {0, -0.3f, 8}, {0.2f, 0.2f, 0.3f}}));

TEST_F(BattleCtrlTest, FirstSubLevelLoadsAtOnceLaterOnesOnALaterFrame) {
    addChapter(901, 4, 1, oneGoalChapter());
    addChapter(902, 4, 2, oneGoalChapter());
    BattleCtrl& c = startBattle();
    // Sub-level 1 is loaded within the call, so the event and the chapter object are there before
    // any frame runs.
    c.LoadChapter(901, 1);
    EXPECT_EQ(takeEvents(), Events{"CHAPTER_LOADED"});
    ASSERT_NE(chapterObject(), nullptr);
    EXPECT_NE(chapterObject()->getBehaviour<BattleChapter>(), nullptr);

    c.LoadChapter(902, 2);
    EXPECT_EQ(chapterObject(), nullptr); // the old chapter went at once
    EXPECT_TRUE(takeEvents().empty());
    // A few frames give the delayed load time to answer; the test does not fix the exact frame.
    runFrames(3);
    EXPECT_EQ(takeEvents(), Events{"CHAPTER_LOADED"});
    ASSERT_NE(chapterObject(), nullptr);
    EXPECT_EQ(chapterObject()->name(), "902");
    EXPECT_EQ(c.subLevelId(), 2);
    EXPECT_EQ(c.chapterId(), 902);
}

TEST_F(BattleCtrlTest, AChapterAnsweringAfterANewerLoadIsDropped) {
    addChapter(901, 4, 1, oneGoalChapter());
    addChapter(902, 4, 1, oneGoalChapter());
    BattleCtrl& c = startBattle();
    // The two loads overlap: 902 is finished before the answer for 901 comes. The later request
    // has to win, not the later answer.
    c.LoadChapter(901, 2); // asynchronous
    c.LoadChapter(902, 1); // at once
    runFrames(3);
    EXPECT_EQ(takeEvents(), Events{"CHAPTER_LOADED"});
    // One child shows that the late chapter was not added beside the current one, where both sets
    // of goals would be in play.
    ASSERT_EQ(c.transJiazi()->children().size(), 1u);
    EXPECT_EQ(c.transJiazi()->children()[0]->name(), "902");
}

TEST_F(BattleCtrlTest, AShotStillLoadingWhenTheChapterIsReplacedIsDropped) {
    addChapter(901, 4, 1, oneGoalChapter());
    addChapter(902, 4, 1, oneGoalChapter());
    BattleCtrl& c = startBattle();
    loadChapter(901);
    c.UseSkill(false); // the hole shell is not preloaded
    // The shot is accepted here but its shell does not exist yet, so the chapter change below
    // falls between the two.
    fireAt({0, 0.2f, 3});
    ASSERT_TRUE(c.transPaodan()->children().empty()); // the template answers on a later frame
    loadChapter(902);
    takeEvents();
    runFrames(3);
    EXPECT_TRUE(takeEvents().empty());
    EXPECT_TRUE(c.transPaodan()->children().empty());
    // The new chapter has its full 4 + 5 = 9 shells: the dropped shot is not taken from them.
    EXPECT_EQ(c.ammoCount(), 9);
    EXPECT_TRUE(c.canShoot());
}

TEST_F(BattleCtrlTest, AMissingChapterTemplateIsLoggedAndNothingIsLoaded) {
    addChapter(901, 4, 1, oneGoalChapter());
    BattleCtrl& c = startBattle();
    engine::GameObject& chapter = loadChapter(901);
    const auto old = chapter.handle();
    takeEvents();
    c.LoadChapter(99999, 1); // no row
    EXPECT_TRUE(logged("no chapter 99999"));
    // The old chapter is removed even though nothing replaces it, so shooting must be locked as
    // well.
    EXPECT_FALSE(c.canShoot());
    EXPECT_EQ(old.get(), nullptr);
    // The row for 901 stays and only the file goes, although the same chapter was loaded
    // successfully a moment ago.
    std::filesystem::remove(tempDir() / "tankorb/chapters/901.json");
    c.LoadChapter(901, 1); // a row without its template
    EXPECT_TRUE(logged("no chapter template 901"));
    runFrames(2);
    EXPECT_TRUE(takeEvents().empty());
    EXPECT_EQ(chapterObject(), nullptr);
}

TEST_F(BattleCtrlTest, FinishingTheRunRemovesShellsAndChapter) {
    addChapter(901, 4, 1, oneGoalChapter());
    BattleCtrl& c = readyBattle();
    loadChapter(901);
    // Aimed high and far behind the rack, so the shell is still in flight when the run ends.
    fireAt({0, 2, 10});
    ASSERT_FALSE(c.transPaodan()->children().empty());
    c.onChapterFinished();
    // The shell may have left the list already or still be in it marked as destroyed; either one
    // counts as removed.
    EXPECT_TRUE(c.transPaodan()->children().empty() || c.transPaodan()->children().front()->isDestroyed());
    EXPECT_EQ(chapterObject(), nullptr);
}

// --- firing ---

TEST_F(BattleCtrlTest, AShotLaunchesOneShellFromTheMuzzleTowardTheTouch) {
    addChapter(901, 4, 1, oneGoalChapter());
    // The lab book records what labCount reads at the end of this test.
    startLabBook();
    BattleCtrl& c = readyBattle();
    engine::GameObject& chapter = loadChapter(901);
    engine::GameObject* goal = chapter.findChild("goal");
    ASSERT_NE(goal, nullptr);
    ASSERT_NE(goal->getBehaviour<engine::Rigidbody>(), nullptr);
    EXPECT_FALSE(goal->getBehaviour<engine::Rigidbody>()->useGravity());
    takeEvents();

    // The path runs down from the stand through the model "01" to the point where shells appear.
    engine::GameObject* muzzle = c.transTank()->find("01/a/b/ammo");
    ASSERT_NE(muzzle, nullptr);
    // Read before the shot, so the comparison does not depend on anything the shot does to the
    // tank.
    const glm::vec3 muzzleAt = muzzle->transform().position();
    const glm::vec3 aimAt(0.3f, 0.2f, 3.0f);
    fireAt(aimAt);

    EXPECT_EQ(takeEvents(), Events{"SHOOTED"});
    // The chapter gives 4, a new player 5 more, and one has been fired: 4 + 5 - 1 = 8.
    EXPECT_EQ(c.ammoCount(), 8);
    EXPECT_TRUE(c.canShoot());
    EXPECT_TRUE(goal->getBehaviour<engine::Rigidbody>()->useGravity()); // the first shot drops the rack
    ASSERT_EQ(c.transPaodan()->children().size(), 1u);
    engine::GameObject& shell = *c.transPaodan()->children()[0];
    EXPECT_EQ(shell.name(), "1");
    ASSERT_NE(shell.getBehaviour<BattleAmmo>(), nullptr);
    EXPECT_EQ(shell.getBehaviour<BattleAmmo>()->typeId, 1);
    // The shell template already brings a rigid body; a second one would make the shell's mass and
    // speed ambiguous.
    EXPECT_EQ(shell.getBehaviours<engine::Rigidbody>().size(), 1u);
    EXPECT_NEAR(glm::distance(shell.transform().position(), muzzleAt), 0.0f, 1e-4f);
    // Aimed along the camera ray through the touch, at the rack's depth.
    const engine::Camera cam =
        engine::Camera::fromScene(scene(), glm::vec2(engine().renderer().screenSize()));
    // The screen point is carried to the rack's depth of 5.3 from the camera. The muzzle is not at
    // the camera, so the flight direction is taken from the muzzle to this point and not along the
    // camera ray.
    const glm::vec3 target = cam.screenToWorldPoint(glm::vec3(screenPointOf(aimAt), c.shootDistance()));
    EXPECT_GT(glm::dot(shell.transform().forward(), glm::normalize(target - muzzleAt)), 0.9999f);
    // An ordinary shot must not be booked as a use of the hole skill.
    EXPECT_EQ(labCount("useHole"), 0u);
}

TEST_F(BattleCtrlTest, ShellKindFourFliesAsTwoJoinedPartsForOneShell) {
    addChapter(901, 4, 1, oneGoalChapter());
    startGame();
    // Chosen before the battle starts, because set-up reads the shell kind and preloads by it.
    PlayerPaoDan::inst().set_usingPaoDanId(4);
    BattleCtrl& c = readyBattle();
    loadChapter(901);
    takeEvents();
    fireAt({0, 0.2f, 3});
    EXPECT_EQ(takeEvents(), Events{"SHOOTED"});
    // Two parts fly but one shell is paid for: 9 - 1 = 8.
    EXPECT_EQ(c.ammoCount(), 8);
    ASSERT_EQ(c.transPaodan()->children().size(), 1u);
    engine::GameObject& shell = *c.transPaodan()->children()[0];
    EXPECT_EQ(shell.name(), "4");
    engine::GameObject* part1 = shell.findChild("1");
    engine::GameObject* part2 = shell.findChild("2");
    ASSERT_NE(part1, nullptr);
    ASSERT_NE(part2, nullptr);
    auto* joint = part1->getBehaviour<engine::FixedJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->connectedBody(), part2->getBehaviour<engine::Rigidbody>());
    for (engine::GameObject* part : {part1, part2}) {
        ASSERT_NE(part->getBehaviour<BattleAmmo>(), nullptr) << part->name();
        EXPECT_EQ(part->getBehaviour<BattleAmmo>()->typeId, 4);
    }
    // The root only holds the two parts. Code that looks for the BattleAmmo of a kind 4 shell must
    // search the children.
    EXPECT_EQ(shell.getBehaviour<BattleAmmo>(), nullptr);
}

// Three independent reasons for a shot to be refused; each one is set up alone in the test below.
enum class Refusal { NoShells, ShootingLocked, SkillShellAlive };

class BattleCtrlRefusalTest : public BattleCtrlTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(BattleCtrlRefusalTest, ARefusedShotChangesNothing) {
    addChapter(901, 1, 1, oneGoalChapter());
    BattleCtrl& c = readyBattle(BattleCtrl::MODE_TIAOZHAN); // one shell, no bonus
    loadChapter(901);
    switch (GetParam()) {
    case Refusal::NoShells:
        fireAt({0, 2, 10});
        ASSERT_EQ(c.ammoCount(), 0);
        EXPECT_FALSE(c.canShoot()); // locked at once after the last shell
        break;
    case Refusal::ShootingLocked:
        // Shells are left in this case, so the lock alone has to stop the shot.
        c.set_canShoot(false);
        break;
    case Refusal::SkillShellAlive: {
        engine::GameObject& hole = scene().createObject("10", c.transPaodan());
        // A stand-alone object with the skill flag is enough: the refusal depends on a living
        // skill shell under transPaodan, not on how it was launched.
        hole.addBehaviour<BattleAmmo>().isSkill = true;
        break;
    }
    }
    takeEvents();
    // Both numbers are taken after the case is set up, since one case fires a shell and another
    // adds one.
    const size_t shells = c.transPaodan()->children().size();
    const int count = c.ammoCount();
    fireAt({0, 0.2f, 3});
    // Shells can appear on a later frame, so a wrongly accepted shot gets the time to show itself.
    runFrames(2);
    EXPECT_TRUE(takeEvents().empty());
    EXPECT_EQ(c.ammoCount(), count);
    EXPECT_EQ(c.transPaodan()->children().size(), shells);
}

INSTANTIATE_TEST_SUITE_P(Refusals, BattleCtrlRefusalTest,
                         ::testing::Values(Refusal::NoShells, Refusal::ShootingLocked,
                                           Refusal::SkillShellAlive),
                         [](const auto& info) {
                             // Parameter names may hold only letters, digits and underscores, so
                             // the enum values are spelled out by hand.
                             switch (info.param) {
                             case Refusal::NoShells:
                                 return std::string("NoShells");
                             case Refusal::ShootingLocked:
                                 return std::string("ShootingLocked");
                             default:
                                 return std::string("SkillShellAlive");
                             }
                         });

TEST_F(BattleCtrlTest, TheHoleSkillFiresKindTenAndCountsItsUse) {
    addChapter(901, 4, 1, oneGoalChapter());
    startLabBook();
    BattleCtrl& c = readyBattle();
    loadChapter(901);
    // The statistic may already hold a value, so the test compares the difference and not the
    // total.
    const int before = PlayerCashTask::inst().stats.skill_hole;
    c.UseSkill(false);
    EXPECT_TRUE(c.isUseSkill());
    EXPECT_EQ(c.useSkillCount(), 1);
    fireAt({0, 0.2f, 3});
    runFrames(2); // the skill shells are not preloaded
    ASSERT_EQ(c.transPaodan()->children().size(), 1u);
    EXPECT_EQ(c.transPaodan()->children()[0]->name(), "10");
    EXPECT_EQ(labCount("useHole"), 1u);
    EXPECT_EQ(PlayerCashTask::inst().stats.skill_hole, before + 1);
    // A skill shot costs one shell like any other: 9 - 1 = 8.
    EXPECT_EQ(c.ammoCount(), 8);
    // The loaded chapter resets the skill and relive counts.
    loadChapter(901);
    EXPECT_EQ(c.useSkillCount(), 0);
    EXPECT_EQ(c.reliveCount(), 0);
}

TEST_F(BattleCtrlTest, TheRobotArrivesThreeSecondsAfterItsEffectAndFiresKindEleven) {
    addChapter(901, 4, 1, oneGoalChapter());
    writeBattleEffect("Robot_enter");
    startLabBook();
    // This is the lasting choice, not the one for a single battle, and it is read when the battle
    // starts.
    PlayerLab::inst().set_usingId(PlayerLab::ID_ROBOT);
    BattleCtrl& c = readyBattle();
    loadChapter(901);
    takeEvents();
    c.UseSkill(true);
    runFrames(2); // the effect answers
    engine::GameObject* effect = c.transTankPlayer()->findChild("Robot_enter");
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(sameRotation(effect->transform().localRotation(), engine::Transform::fromEuler({0, 180, 0})));
    // With the two frames before it this stops short of 3 s, and the next 0.3 s passes that mark,
    // so the event is pinned to a narrow window.
    runSeconds(2.8);
    EXPECT_TRUE(takeEvents().empty());
    runSeconds(0.3);
    EXPECT_EQ(takeEvents(), Events{"LAB_ROBOT_PREPARED"});
    runSeconds(0.2);
    EXPECT_EQ(c.transTankPlayer()->findChild("Robot_enter"), nullptr); // vanished after 3 s
    fireAt({0, 0.2f, 3});
    runFrames(2);
    ASSERT_FALSE(c.transPaodan()->children().empty());
    EXPECT_EQ(c.transPaodan()->children()[0]->name(), "11");
    // The robot's shot is not entered in the book as a use of the hole.
    EXPECT_EQ(labCount("useHole"), 0u);
}

TEST_F(BattleCtrlTest, TheRobotArrivesEvenWithoutItsArrivalEffect) {
    // The file is removed before the battle starts, so no earlier load can supply the effect.
    removeAsset("tankorb/effects_battle/Robot_enter.json");
    startGame();
    PlayerLab::inst().set_usingId(PlayerLab::ID_ROBOT);
    BattleCtrl& c = readyBattle();
    c.UseSkill(false);
    // The wait must run on its own clock: if it hung on the effect, the event would not come and
    // the skill would be stuck.
    runSeconds(3.2);
    EXPECT_EQ(eventCount("LAB_ROBOT_PREPARED"), 1);
    EXPECT_TRUE(logged("no effect Robot_enter"));
}

TEST_F(BattleCtrlTest, ClearingTheSkillEndsIt) {
    BattleCtrl& c = readyBattle();
    c.UseSkill(false);
    c.ClearUsingSkill();
    EXPECT_FALSE(c.isUseSkill());
}

// --- verdicts ---

TEST_F(BattleCtrlTest, VictoryReportsTheClearedChapterAfterTheWait) {
    addChapter(901, 4, 1, oneGoalChapter());
    BattleCtrl& c = readyBattle();
    loadChapter(901);
    fireAt({0, 2, 10}); // 8 shells left
    takeEvents();
    c.doChapterSucc();
    // Shooting is locked before the report, so no shell can be spent while the remaining ones are
    // waiting to be counted.
    EXPECT_FALSE(c.canShoot());
    EXPECT_EQ(takeEvents(), Events{"CHAPTER_VICTORY"});
    // Together with the 0.2 s below this brackets the default wait of one second: nothing at 0.9
    // s, the report by 1.1 s.
    runSeconds(0.9);
    EXPECT_TRUE(takeEvents().empty());
    runSeconds(0.2);
    // Energy comes first and then the clear event. The 8 shells left give 8 * 9 = 72.
    EXPECT_EQ(takeEvents(), (Events{"ENERGY_GET:72", "CHAPTER_CLEAR"}));
    runSeconds(2);
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(BattleCtrlTest, ANewVictoryRestartsThePendingReport) {
    // The shorter wait of 0.5 s gives the two victories room to overlap.
    BattleCtrl& c = readyBattle(BattleCtrl::MODE_NORMAL, {{"checkSuccWait", 0.5}});
    c.doChapterSucc();
    runSeconds(0.3);
    c.doChapterSucc();
    runSeconds(0.3); // 0.6 s after the first victory
    // The first report was due at 0.5 s and is missing at 0.6 s, so the second victory has
    // cancelled it. Only 0.3 s of the new wait have passed.
    EXPECT_EQ(takeEvents(), (Events{"CHAPTER_VICTORY", "CHAPTER_VICTORY"}));
    runSeconds(0.3);
    // One report for two victories. No chapter was loaded, so there are no shells left to pay for
    // and the energy is 0.
    EXPECT_EQ(takeEvents(), (Events{"ENERGY_GET:0", "CHAPTER_CLEAR"}));
}

TEST_F(BattleCtrlTest, ADefeatCancelsThePendingReport) {
    BattleCtrl& c = readyBattle();
    c.doChapterSucc();
    // The defeat comes while the report is pending. Without the cancelling, both CHAPTER_FAIL and
    // CHAPTER_CLEAR would reach the game.
    c.onChapterFail();
    runSeconds(2);
    EXPECT_EQ(takeEvents(), (Events{"CHAPTER_VICTORY", "CHAPTER_FAIL"}));
}

TEST_F(BattleCtrlTest, ThePendingReportDiesWithTheController) {
    BattleCtrl& c = readyBattle();
    c.doChapterSucc();
    // The delayed report must be tied to the controller's life; if it were not, it would run on a
    // destroyed object.
    scene().destroy(c.gameObject());
    runSeconds(2);
    EXPECT_EQ(takeEvents(), Events{"CHAPTER_VICTORY"});
    EXPECT_EQ(BattleCtrl::inst(), nullptr);
}

TEST_F(BattleCtrlTest, ReliveGivesFiveShellsAndReopensTheJudgement) {
    addChapter(901, 1, 1, oneGoalChapter());
    BattleCtrl& c = readyBattle(BattleCtrl::MODE_TIAOZHAN);
    loadChapter(901);
    fireAt({0, 2, 10});
    ASSERT_EQ(c.ammoCount(), 0);
    ASSERT_FALSE(c.canShoot());
    // Set by hand to stand for a chapter already judged, because no defeat has been waited for
    // here.
    BattleChapter::inst()->haveCheckSuccOrFail = true;
    takeEvents();
    c.FuHuo();
    EXPECT_EQ(takeEvents(), Events{"FU_HUO"});
    EXPECT_EQ(c.ammoCount(), 5);
    // The relive raises the count but not the total, so 5 shells are left of 1. Code that divides
    // or subtracts the two must allow for this.
    EXPECT_EQ(c.ammoTotal(), 1);
    EXPECT_EQ(c.reliveCount(), 1);
    EXPECT_TRUE(c.canShoot());
    EXPECT_FALSE(BattleChapter::inst()->haveCheckSuccOrFail);
}

// --- services for the shells ---

TEST_F(BattleCtrlTest, SlowMeansARigidBodyBelowHalfAUnitPerSecond) {
    struct Case {
        bool body;
        float speed;
        bool slow;
    };
    // The limit itself is not slow: 0.49 is, 0.5 is not. An object without a rigid body is not
    // slow either, so it can break glass.
    for (const Case& k : {Case{false, 0.0f, false}, Case{true, 0.0f, true}, Case{true, 0.49f, true},
                          Case{true, 0.5f, false}, Case{true, 3.0f, false}}) {
        engine::GameObject& o = scene().createObject("o");
        // The direction has parts on three axes, so the check has to use the length of the
        // velocity and not a single component.
        if (k.body)
            o.addBehaviour<engine::Rigidbody>().setVelocity(glm::normalize(glm::vec3(1, 2, 2)) * k.speed);
        EXPECT_EQ(BattleCtrl::isLittleVelocity(o), k.slow) << k.body << " " << k.speed;
        EXPECT_EQ(BattleCtrl::CanBreakGlass(o), !k.slow) << k.body << " " << k.speed;
    }
}

// With a reach of 0.5 the distances are A to B 0.3, B to C 0.4 and A to C 0.7, so C can be reached
// only through B. From C to W it is about 0.59, just out of reach.
class BattleCtrlExplosionTest : public BattleCtrlTest {
protected:
    // Bombs A, B and C in a row: B is within A's reach, C only within B's. W is 0.25 from A and
    // from B, G (glass) 0.2 from A; F is out of reach; N (no rigid body) and O (an obstacle)
    // stand next to A.
    void SetUp() override {
        BattleCtrlTest::SetUp();
        addChapter(901, 4, 1,
                   chapterTemplate({goalNode("A", "kwib_goal_bomb", kGoalSize, {0, 0.1f, 0}),
                                    goalNode("B", "kwib_goal_bomb", kGoalSize, {0.3f, 0.1f, 0}),
                                    goalNode("C", "kwib_goal_bomb", kGoalSize, {0.7f, 0.1f, 0}),
                                    goalNode("W", "kwib_goal_wood", kGoalSize, {0.15f, 0.1f, 0.2f}, 100.0f),
                                    goalNode("G", "kwib_goal_glass", kGoalSize, {-0.2f, 0.1f, 0}),
                                    goalNode("F", "kwib_goal_stone", kGoalSize, {2.0f, 0.1f, 0}),
                                    goalNode("N", "kwib_goal_wood", kGoalSize, {0, 0.1f, -0.2f}, 0.0f),
                                    goalNode("O", "kwib_obstacle", kGoalSize, {0, 0.25f, 0})}));
        startLabBook();
    }
    engine::GameObject& part(const char* name) {
        engine::GameObject* o = chapterObject()->findChild(name);
        // A missing part throws with its name, which is easier to trace than a null dereference.
        if (o == nullptr)
            throw std::logic_error(std::string("no ") + name);
        return *o;
    }
};

TEST_F(BattleCtrlExplosionTest, BombsSetEachOtherOffAndEveryGoalInReachGetsTheirForces) {
    writeBattleEffect("Effect_Bomb_explosion");
    writeBattleEffect("Effect_Glass_break");
    BattleCtrl& c = readyBattle();
    loadChapter(901);
    stepPhysics(2); // bodies exist
    // The bombs are destroyed by the explosion, so they are followed through handles, and the
    // positions needed later are copied first.
    auto a = part("A").handle(), b = part("B").handle(), cc = part("C").handle(), g = part("G").handle();
    const glm::vec3 posA = part("A").transform().position(), posB = part("B").transform().position();
    const glm::vec3 posW = part("W").transform().position();

    // One call sets off the whole chain: A reaches B, and B reaches C. Each bomb must go off once
    // although A and B lie in each other's reach.
    c.doBombExplosion(part("A"));

    // W: the blast from A, then one more from each bomb still standing (B; C is out of W's reach).
    // Each force acts for one 0.02 s physics step on W's mass of 100.
    auto push = [&](glm::vec3 from) {
        // The force fades in a straight line to zero at 0.5. W is 0.25 from both bombs, so each
        // push has half strength, which is force * 0.02 * 0.5 / 100. Their x parts cancel, since W
        // stands midway between A and B, and their z parts add up.
        const float d = glm::distance(posW, from);
        return glm::normalize(posW - from) * c.bombExplosionForce * 0.02f * std::max(0.0f, 1.0f - d / 0.5f) /
               100.0f;
    };
    const glm::vec3 expected = push(posA) + push(posB);
    // No physics step runs between the explosion and this reading, so the forces must already show
    // in the velocity.
    const glm::vec3 got = part("W").getBehaviour<engine::Rigidbody>()->velocity();
    EXPECT_NEAR(glm::distance(got, expected), 0.0f, 1e-3f * glm::length(expected)) << got.x << " " << got.z;
    EXPECT_EQ(part("F").getBehaviour<engine::Rigidbody>()->velocity(), glm::vec3(0.0f));
    // The obstacle stands only 0.15 from A, well in reach, so it is spared for not being a goal.
    EXPECT_EQ(part("O").getBehaviour<engine::Rigidbody>()->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(countChildrenNamed(*chapterObject(), "Effect_Bomb_explosion"), 3);
    EXPECT_EQ(labCount("bombTNT"), 3u);
    EXPECT_EQ(labCount("breakGlass"), 1u);
    // Objects destroyed in the call are released by the end of a frame; after that their handles
    // are empty.
    runFrames(1);
    EXPECT_EQ(a.get(), nullptr);
    EXPECT_EQ(b.get(), nullptr);
    EXPECT_EQ(cc.get(), nullptr);
    EXPECT_NE(g.get(), nullptr); // the glass fades for 0.5 s
    for (engine::GameObject* e : chapterObject()->children())
        if (e->name() == "Effect_Bomb_explosion") {
            EXPECT_NE(e->getBehaviour<BattleDisappear>(), nullptr);
            // The effect fades without being scaled down, since shrinking would distort the
            // particles as they play.
            EXPECT_FALSE(e->getBehaviour<BattleDisappear>()->isChangeScale);
        }
}

TEST_F(BattleCtrlExplosionTest, TwoBombsInReachBothGoWithTheirEffects) {
    writeBattleEffect("Effect_Bomb_explosion");
    BattleCtrl& c = readyBattle();
    loadChapter(901);
    stepPhysics(2);
    // A lies within reach of B, so it has to be gone at once. Left in place it would join the
    // chain and make three explosions.
    scene().destroyImmediate(part("A"));
    // Copied before the explosion, because both bombs are destroyed and the effects have to appear
    // where they stood.
    const glm::vec3 localB = part("B").transform().localPosition(),
                    localC = part("C").transform().localPosition();
    auto b = part("B").handle(), cc = part("C").handle();
    c.doBombExplosion(part("B"));
    runFrames(1);
    EXPECT_EQ(b.get(), nullptr);
    EXPECT_EQ(cc.get(), nullptr);
    EXPECT_EQ(labCount("bombTNT"), 2u);
    std::vector<glm::vec3> at;
    for (engine::GameObject* e : chapterObject()->children())
        if (e->name() == "Effect_Bomb_explosion")
            at.push_back(e->transform().localPosition());
    ASSERT_EQ(at.size(), 2u);
    // The order of the two effects depends on how the chain runs, so either one is accepted.
    EXPECT_TRUE((at[0] == localB && at[1] == localC) || (at[0] == localC && at[1] == localB));
}

TEST_F(BattleCtrlExplosionTest, AnExplosionHappensEvenWithoutItsEffect) {
    removeAsset("tankorb/effects_battle/Effect_Bomb_explosion.json");
    BattleCtrl& c = readyBattle();
    loadChapter(901);
    stepPhysics(2);
    auto a = part("A").handle(), b = part("B").handle();
    c.doBombExplosion(part("A"));
    runFrames(2);
    // The bombs and the chain must not wait for the effect to load; its absence costs only the
    // picture and one log entry.
    EXPECT_EQ(a.get(), nullptr);
    EXPECT_EQ(b.get(), nullptr);
    EXPECT_EQ(labCount("bombTNT"), 3u);
    EXPECT_TRUE(logged("no effect Effect_Bomb_explosion"));
}

TEST_F(BattleCtrlTest, GlassBreaksOnceWithItsEffectAndFadesInHalfASecond) {
    // The particle system sits on a child of the effect's root, so passing on the material has to
    // search below the root.
    writeBattleEffect("Effect_Glass_break",
                      {{"name", "Effect_Glass_break"},
                       {"children", {{{"name", "sparks"}, {"behaviours", {{{"type", "ParticleEffect"}}}}}}}});
    addChapter(901, 4, 1,
               chapterTemplate({platformNode("shelf", {1, 0.1f, 1}, {0, 0.05f, 0}),
                                goalNode("glass", "kwib_goal_glass", kGoalSize, {0.1f, 0.15f, 0.05f})}));
    startLabBook();
    BattleCtrl& c = readyBattle();
    engine::GameObject& chapter = loadChapter(901);
    engine::GameObject& glass = *chapter.findChild("glass");
    auto handle = glass.handle();
    c.doGlassBreak(glass);
    // The glass stays in the scene while it fades and can be touched again, so the second call
    // must find it already broken and do nothing.
    c.doGlassBreak(glass);
    EXPECT_EQ(labCount("breakGlass"), 1u);
    ASSERT_EQ(countChildrenNamed(chapter, "Effect_Glass_break"), 1);
    engine::GameObject* effect = chapter.findChild("Effect_Glass_break");
    // Effect and glass share the chapter as their parent, which is why local positions can be
    // compared.
    EXPECT_EQ(effect->transform().localPosition(), glass.transform().localPosition());
    auto* sparks = effect->findChild("sparks")->getBehaviour<engine::ParticleEffect>();
    ASSERT_NE(sparks, nullptr);
    // The splinters take the material of the broken piece, so they match the glass in colour.
    EXPECT_EQ(sparks->material(), engine::MeshRenderer::material(glass));
    // Hidden at once although the object lives on for half a second; only the effect is seen
    // during that time.
    EXPECT_FALSE(engine::MeshRenderer::isVisible(glass));
    auto* fade = glass.getBehaviour<BattleDisappear>();
    ASSERT_NE(fade, nullptr);
    EXPECT_FALSE(fade->isChangeScale);
    EXPECT_FLOAT_EQ(fade->durationDisapear, 0.5f);
    // The checks at 0.4 s and 0.6 s bracket the end of the fade at 0.5 s.
    runSeconds(0.4);
    EXPECT_NE(handle.get(), nullptr);
    runSeconds(0.2);
    EXPECT_EQ(handle.get(), nullptr);
}

TEST_F(BattleCtrlTest, SameKindClearingStartsByDistanceFromTheShell) {
    addChapter(901, 4, 1,
               chapterTemplate({goalNode("near", "kwib_goal_wood", kGoalSize, {0.1f, 0.1f, 0}),
                                goalNode("mid", "kwib_goal_wood", kGoalSize, {0, 0.1f, 0.3f}),
                                goalNode("far", "kwib_goal_wood", kGoalSize, {-0.5f, 0.1f, 0})}));
    BattleCtrl& c = readyBattle();
    engine::GameObject& chapter = loadChapter(901);
    // The goals are placed in the chapter's frame but the call takes a world position, so the
    // centre is converted first.
    const glm::vec3 center = chapter.transform().transformPoint({0, 0.1f, 0});
    // The list is not sorted by distance, so the delays below cannot come from the order of the
    // list.
    std::vector<engine::GameObject*> goals = {chapter.findChild("far"), chapter.findChild("near"),
                                              chapter.findChild("mid")};
    c.doClearGoals(goals, center);
    // The goals are 0.5, 0.1 and 0.3 away in list order. The nearest starts at once, and each
    // delay equals the distance beyond it: 0.5 - 0.1 = 0.4 and 0.3 - 0.1 = 0.2.
    const std::vector<float> expected = {0.4f, 0.0f, 0.2f};
    for (size_t i = 0; i < goals.size(); ++i) {
        auto* clear = goals[i]->getBehaviour<BattleGoalInAmmo5Clear>();
        ASSERT_NE(clear, nullptr) << goals[i]->name();
        EXPECT_NEAR(clear->delay(), expected[i], 1e-5f) << goals[i]->name();
    }
    // A goal already being cleared keeps its schedule.
    c.doClearGoals({goals[0]}, chapter.transform().transformPoint({-0.5f, 0.1f, 0}));
    EXPECT_EQ(goals[0]->getBehaviours<BattleGoalInAmmo5Clear>().size(), 1u);
    // The second call is centred on this goal and would have given it a delay of 0, so the 0.4
    // proves that the first schedule was kept.
    EXPECT_NEAR(goals[0]->getBehaviour<BattleGoalInAmmo5Clear>()->delay(), 0.4f, 1e-5f);
}

TEST_F(BattleCtrlTest, TemporaryPiecesGoAtEveryShotEvenARefusedOne) {
    // A temporary piece inside an obstacle checks that the removal searches the whole chapter and
    // not just its direct children.
    nlohmann::json nested = goalNode("holder", "kwib_obstacle", kGoalSize, {0.5f, 0.1f, 0});
    nested["children"] = {goalNode("inner", "kwib_kqq", kGoalSize, {0, 0.2f, 0})};
    addChapter(901, 4, 1,
               chapterTemplate({goalNode("kqq", "kwib_kqq", kGoalSize, {0, 0.1f, 0}), nested,
                                goalNode("goal", "kwib_goal_wood", kGoalSize, {-0.5f, 0.1f, 0})}));
    BattleCtrl& c = readyBattle();
    engine::GameObject& chapter = loadChapter(901);
    // With shooting locked the shot is refused, so the removal has to happen before that check.
    c.set_canShoot(false);
    fireAt({0, 0.2f, 3});
    runFrames(1);
    EXPECT_EQ(chapter.findChild("kqq"), nullptr);
    // Only the temporary piece inside goes. Its holder stays, and the next line needs it to look
    // for the child.
    ASSERT_NE(chapter.findChild("holder"), nullptr);
    EXPECT_EQ(chapter.findChild("holder")->findChild("inner"), nullptr);
    EXPECT_NE(chapter.findChild("goal"), nullptr);
}

} // namespace
} // namespace Tankorb

namespace Tankorb {
namespace {

// --- whole chapters ---

TEST_F(BattleCtrlTest, AShotKnocksTheLastGoalDownAndTheChapterIsCleared) {
    // Three shells in the challenge mode, so no bonus changes the energy expected at the end. The
    // goal weighs 0.2, light enough for one hit to push it off its small shelf.
    addChapter(901, 3, 1,
               chapterTemplate({platformNode("shelf", {0.3f, 0.1f, 0.3f}, {0, 0.05f, 0}),
                                goalNode("goal", "kwib_goal_wood", kGoalSize, {0, 0.15f, 0}, 0.2f)}));
    startLabBook();
    BattleCtrl& c = readyBattle(BattleCtrl::MODE_TIAOZHAN);
    engine::GameObject& chapter = loadChapter(901);
    // The goal's world position is read after loading, because the rack moves with the chapter's
    // distance.
    fireAt(chapter.findChild("goal")->transform().position());
    ASSERT_TRUE(runUntil([&] { return eventCount("CHAPTER_CLEAR") > 0; }, 6.0))
        << ::testing::PrintToString(events);
    // Events were not cleared after loading, so this is the whole course of the chapter in order.
    // One shell is used and two are left, which gives 2 * 9 = 18 energy.
    EXPECT_EQ(events,
              (Events{"CHAPTER_LOADED", "SHOOTED", "CHAPTER_VICTORY", "ENERGY_GET:18", "CHAPTER_CLEAR"}));
    // The shell may touch the goal several times, but the hit is booked once.
    EXPECT_EQ(labCount("shootWood"), 1u);
    EXPECT_FALSE(c.canShoot());
}

TEST_F(BattleCtrlTest, AChapterOfTheContentStandsStillUntilTheFirstShot) {
    BattleCtrl& c = startBattleScene("Tankorb_Battle1", BattleCtrl::MODE_NORMAL);
    loadChapter(1);
    // Makes sure that the chapter has goals at all; without them, standing still would prove
    // nothing.
    EXPECT_FALSE(scene().findBehaviours<BattleGoal>().empty());
    // This is the message for a goal without a rigid body, so its absence shows that the chapter's
    // goals have one.
    EXPECT_FALSE(logged("没刚体"));
    EXPECT_EQ(c.ammoCount(), c.ammoTotal());
    stepPhysics(100);
    // In two seconds of physics no goal may fall and no verdict may come. The rack holds because
    // gravity stays off until the first shot.
    EXPECT_EQ(events, Events{"CHAPTER_LOADED"});
}

} // namespace
} // namespace Tankorb

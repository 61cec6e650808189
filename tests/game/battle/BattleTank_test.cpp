// BattleTank: the muzzle flash of each tank model, the recoil of barrel and body, the turret
// turned toward the touched point, the skill glow at the muzzle and the vibration option, on the
// real tank models in a headless battle.
#include "game/battle/BattleTank.h"

#include "engine/runtime/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle/BattleDisappear.h"
#include "game/player/PlayerLab.h"
#include "game/store/GameData.h"
#include "support/BattleFixture.h"
#include "support/RecordingJavaBridge.h"

#include <glm/gtc/epsilon.hpp>

namespace {

using Tankorb::BattleCtrl;
using Tankorb::BattleTank;

::testing::AssertionResult near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-5f) {
    // The comparison is per component and strict: each axis may differ by less than `eps`, so the
    // distance between the points can be slightly larger than that.
    if (glm::all(glm::epsilonEqual(a, b, eps)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") != (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

// Tests first write or remove effect assets and set options, then call startWithTank, then aim
// with pointAt and shoot. The order matters because the battle picks its tank and loads its assets
// from what is there by then.
class BattleTankTest : public testsupport::BattleFixture {
protected:
    // A battle with tank `tankId`, once the tank model and its behaviour are in place.
    BattleTank& startWithTank(int tankId) {
        // Set before the battle starts, because the start decides which tank is built.
        BattleCtrl::forceTankId = tankId;
        startBattle();
        // The tank appears some frames after the start. The loop stops at the first frame that has
        // it, so tests begin as early as possible, and it gives up after ten.
        for (int i = 0; i < 10 && BattleTank::inst() == nullptr; ++i)
            runFrames(1);
        // The gtest ASSERT macros return void and cannot be used in a function that returns a
        // reference; throwing fails the test instead of handing out a null tank.
        if (BattleTank::inst() == nullptr)
            throw std::logic_error("no tank");
        return *BattleTank::inst();
    }
    glm::vec2 screen() { return glm::vec2(engine().renderer().screenSize()); }
    void pointAt(glm::vec2 p) {
        // Pixel coordinates, the same space as screen(). The frame that follows lets the input
        // take the move in before the caller shoots.
        engine().input().injectPointerMove(p.x, p.y);
        runFrames(1);
    }
    // Live children of the muzzle point.
    static std::vector<std::string> muzzleChildren(const BattleTank& tank) {
        std::vector<std::string> out;
        // A destroyed child can stay in the list until the frame ends. Skipping it lets a test see
        // a removal right after the call that caused it, without running a frame.
        for (engine::GameObject* c : tank.ammo()->children())
            if (!c->isDestroyed())
                out.push_back(c->name());
        return out;
    }
};

TEST_F(BattleTankTest, EveryTankIdHasItsMuzzleFlashAndShellMass) {
    struct Case {
        int tankId;
        int flash;
    };
    // The pairs are the first and last tank id of each flash row, so an edge shifted by one fails:
    // ids 1 to 9 give flash 0, 10 to 12 give flash 1, and so on up to 37 to 40 for flash 7.
    const Case cases[] = {{1, 0},  {9, 0},  {10, 1}, {12, 1}, {13, 2}, {15, 2}, {16, 3}, {21, 3},
                          {22, 4}, {26, 4}, {27, 5}, {30, 5}, {31, 6}, {36, 6}, {37, 7}, {40, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(BattleTank::FireEffectOf(c.tankId), "Effect_Tank_fire_" + std::to_string(c.flash))
            << c.tankId;
        // Built on its own, outside any scene: flash name and shell mass follow from the id alone.
        BattleTank tank(c.tankId);
        EXPECT_EQ(tank.getFirEffect(), BattleTank::FireEffectOf(c.tankId));
        // Tank 1 gives (10 + 750) / 100 = 7.6 and tank 40 gives 1150 / 100 = 11.5. The cast keeps
        // the division from dropping the fraction.
        EXPECT_FLOAT_EQ(tank.ammoMass(), static_cast<float>(c.tankId * 10 + 750) / 100.0f);
    }
}

// Tanks 16, 22 and 37 in a battle: the flash of their row is played at the muzzle and left to vanish.
class BattleTankFlashTest : public BattleTankTest,
                            public ::testing::WithParamInterface<std::pair<int, const char*>> {};

TEST_P(BattleTankFlashTest, TheShotPlaysTheFlashOfItsRowAtTheMuzzle) {
    const auto [tankId, flashName] = GetParam();
    // The effect has to exist as an asset before the battle can load it.
    writeBattleEffect(flashName);
    BattleTank& tank = startWithTank(tankId);
    ASSERT_NE(tank.ammo(), nullptr);
    EXPECT_EQ(tank.tankId(), tankId);
    EXPECT_EQ(tank.getFirEffect(), flashName);

    // Aiming at the middle leaves the turret straight, so the muzzle rotation read before the shot
    // still holds for the flash.
    pointAt(screen() * 0.5f);
    // Read before Shoot, which moves body and barrel back at once. The flash belongs a quarter
    // unit ahead of the muzzle along its own forward axis.
    const glm::vec3 muzzle = tank.ammo()->transform().transformPoint({0, 0, 0.25f});
    const glm::quat muzzleTurn = tank.ammo()->transform().rotation();
    tank.Shoot();
    // The flash loads over a frame, by which time the barrel has kicked back: it still shows
    // where the shell left.
    runFrames(1);
    engine::GameObject* flash = scene().findByName(flashName);
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->parent(), tank.gameObject().parent()) << "moved beside the tank, off the barrel";
    EXPECT_TRUE(near(flash->transform().position(), muzzle, 1e-4f));
    // A quaternion and its negation are the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::fabs(glm::dot(flash->transform().rotation(), muzzleTurn)), 1.0f, 1e-5f);

    // Once loaded, the next flash comes at once, at the muzzle of that moment.
    runSeconds(tank.duration + 0.1);
    // The recoil is over here and the barrel is home again; the point must still be read before
    // the second shot kicks it back.
    const glm::vec3 muzzle2 = tank.ammo()->transform().transformPoint({0, 0, 0.25f});
    tank.Shoot();
    int flashes = 0;
    // No frame runs between the second shot and this loop, which proves that the second flash is
    // made inside Shoot. The first one is still vanishing, so two siblings share the name and only
    // the pointer tells them apart.
    for (engine::GameObject* o : tank.gameObject().parent()->children()) {
        if (o->name() != flashName || o->isDestroyed())
            continue;
        ++flashes;
        if (o != flash) {
            EXPECT_TRUE(near(o->transform().position(), muzzle2, 1e-4f));
        }
    }
    EXPECT_EQ(flashes, 2);
    // The first flash has been vanishing for a while by now, yet its scale is unchanged because
    // isChangeScale is off.
    EXPECT_EQ(flash->transform().localScale(), glm::vec3(0.5f));
    auto* disappear = flash->getBehaviour<Tankorb::BattleDisappear>();
    ASSERT_NE(disappear, nullptr);
    EXPECT_FALSE(disappear->isChangeScale);
    EXPECT_FLOAT_EQ(disappear->durationDisapear, ctrl().durationDisappear);
    // The second flash started just now, so a full duration counted from here outlasts both.
    runSeconds(ctrl().durationDisappear + 0.1);
    EXPECT_EQ(scene().findByName(flashName), nullptr) << "both vanish";
}

INSTANTIATE_TEST_SUITE_P(Rows, BattleTankFlashTest,
                         ::testing::Values(std::pair<int, const char*>{16, "Effect_Tank_fire_3"},
                                           std::pair<int, const char*>{22, "Effect_Tank_fire_4"},
                                           std::pair<int, const char*>{37, "Effect_Tank_fire_7"}),
                         [](const auto& info) { return "tank" + std::to_string(info.param.first); });

TEST_F(BattleTankTest, ShootingWithoutAFlashStillRecoilsAndTurns) {
    // Tank 1 uses flash 0, so with this asset gone the shot has nothing to play. Recoil and turret
    // must not depend on it.
    removeAsset("tankorb/effects_battle/Effect_Tank_fire_0.json");
    BattleTank& tank = startWithTank(1);
    pointAt({screen().x * 0.2f, screen().y * 0.6f});
    tank.Shoot();
    runFrames(1);
    EXPECT_EQ(scene().findByName("Effect_Tank_fire_0"), nullptr);
    EXPECT_GT(tank.timeLeft, 0.0f);
    // Angles read from 0 to 360, so a left turn of 10 degrees shows as 350. The two bounds
    // together accept a left turn of more than one degree and reject a right turn.
    EXPECT_LT(tank.head()->transform().localEulerAngles().y, 360.0f - 1.0f) << "turned left";
    EXPECT_GT(tank.head()->transform().localEulerAngles().y, 180.0f);
}

TEST_F(BattleTankTest, RecoilKicksBackGlidesHomeAndRestartsOnTheNextShot) {
    BattleTank& tank = startWithTank(1);
    engine::GameObject& barrel = *tank.paoTong();
    // The rest positions are the base of each expectation below: the recoil is an offset from
    // them, not from wherever the tank happens to be.
    const glm::vec3 restTank = tank.posTank();
    const glm::vec3 restBarrel = tank.posPaoTong();
    EXPECT_EQ(tank.transform().localPosition(), restTank);
    EXPECT_EQ(barrel.transform().localPosition(), restBarrel);
    ASSERT_EQ(tank.back, glm::vec3(0, 0, 0.2f));

    tank.Shoot();
    // Still the frame of the shot: Shoot itself applies the full offset of 0.2 against forward.
    EXPECT_TRUE(near(tank.transform().localPosition(), restTank - tank.back));
    EXPECT_TRUE(near(barrel.transform().localPosition(), restBarrel - tank.back));

    runFrames(9); // 0.15 s of 0.3: half way home
    // The offset shrinks linearly with the time left: 0.2 * 0.15 / 0.3 = 0.1.
    EXPECT_TRUE(near(tank.transform().localPosition(), restTank - tank.back * 0.5f, 1e-4f));
    EXPECT_TRUE(near(barrel.transform().localPosition(), restBarrel - tank.back * 0.5f, 1e-4f));

    tank.Shoot(); // during the recoil: from the full offset again
    EXPECT_FLOAT_EQ(tank.timeLeft, tank.duration);
    // The tank was still 0.1 back when this shot came. Adding a new kick to that would give 0.3;
    // starting from the rest position gives 0.2.
    EXPECT_TRUE(near(tank.transform().localPosition(), restTank - tank.back));
    runFrames(3);
    // The whole recoil is 18 frames. After three of them 15/18 of the offset is left, about 0.167.
    EXPECT_TRUE(near(tank.transform().localPosition(), restTank - tank.back * (1.0f - 3.0f / 18.0f), 1e-4f));

    // Only 15 frames of recoil remain, so this runs well past its end. The exact comparisons below
    // then catch a tank that overshoots or stops a rounding error short of home.
    runFrames(30);
    EXPECT_LE(tank.timeLeft, 0.0f);
    EXPECT_EQ(tank.transform().localPosition(), restTank) << "home exactly, not past it";
    EXPECT_EQ(barrel.transform().localPosition(), restBarrel);
}

TEST_F(BattleTankTest, TheTurretTurnsTowardThePointerAndNotAtTheCentre) {
    BattleTank& tank = startWithTank(1);
    const glm::vec2 size = screen();
    struct Case {
        const char* what;
        float x;
        int sign; // of the turn about the turret's up axis
    };
    // The centre is floored to a whole pixel, and the expected angle below uses the same value, so
    // odd screen widths agree as well.
    const Case cases[] = {
        {"exact centre", std::floor(size.x / 2.0f), 0},
        {"left", size.x * 0.1f, -1},
        {"right", size.x * 0.9f, 1},
        {"a little right", size.x * 0.55f, 1},
    };
    const engine::Camera camera = engine::Camera::fromScene(scene(), size);
    for (const Case& c : cases) {
        pointAt({c.x, size.y * 0.6f});
        // The cases follow each other without waiting for the recoil, so from the second on the
        // tank is not at its rest position. Reading it each time keeps the expected angle exact.
        const glm::vec3 t = tank.transform().position(); // before the shot moves it back
        tank.Shoot();
        const glm::quat turn = tank.head()->transform().localRotation();
        const glm::vec3 fwd = turn * glm::vec3(0, 0, 1);
        EXPECT_NEAR(fwd.y, 0.0f, 1e-5f) << c.what << ": a turn about the up axis only";
        // Zero is straight ahead and positive is right: a forward of (0.5, 0, 0.866) gives 30
        // degrees.
        const float degrees = glm::degrees(std::atan2(fwd.x, fwd.z));
        if (c.sign == 0) {
            EXPECT_EQ(turn, glm::quat(1, 0, 0, 0)) << c.what << ": +0 degrees";
            continue;
        }
        EXPECT_EQ(degrees > 0.0f ? 1 : -1, c.sign) << c.what;
        // The size of the turn: the angle at the tank between the centre and the aim.
        const float depth = ctrl().shootDistance();
        // Both points share the screen height and the depth and differ only sideways, so the angle
        // between them at the tank is the turn the turret should make.
        const glm::vec3 aim = camera.screenToWorldPoint({c.x, size.y * 0.6f, depth}) - t;
        const glm::vec3 centre =
            camera.screenToWorldPoint({std::floor(size.x / 2.0f), size.y * 0.6f, depth}) - t;
        // acos yields no sign, hence the absolute value in the comparison; the direction has been
        // checked above.
        const float expected = glm::degrees(std::acos(glm::dot(glm::normalize(aim), glm::normalize(centre))));
        EXPECT_NEAR(std::fabs(degrees), expected, 1e-2f) << c.what;
    }
}

TEST_F(BattleTankTest, TheSkillGlowShowsAtTheMuzzleUntilTheShot) {
    // Both glows are available, so finding only the hole glow shows that it was chosen and not
    // merely the one that could be loaded.
    writeBattleEffect("Effect_Skill_Hole_Pre");
    writeBattleEffect("Effect_Skill_Robot_Pre");
    BattleTank& tank = startWithTank(1);
    ASSERT_FALSE(ctrl().isUsingRobot());
    tank.showSkillEffect();
    runFrames(1);
    ASSERT_EQ(muzzleChildren(tank), std::vector<std::string>{"Effect_Skill_Hole_Pre"});
    engine::GameObject* glow = tank.ammo()->findChild("Effect_Skill_Hole_Pre");
    EXPECT_EQ(glow->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_EQ(glow->transform().localScale(), glm::vec3(1.0f));

    tank.Shoot();
    // Checked before a frame runs: the glow must already be marked destroyed when Shoot returns.
    // After the next frame it is gone from the children too.
    EXPECT_TRUE(muzzleChildren(tank).empty()) << "the shot that fires the skill removes its glow";
    runFrames(1);
    EXPECT_EQ(tank.ammo()->findChild("Effect_Skill_Hole_Pre"), nullptr);

    // The end of the skill removes it too.
    tank.showSkillEffect();
    runFrames(1);
    EXPECT_EQ(muzzleChildren(tank).size(), 1u);
    ctrl().ClearUsingSkill();
    runFrames(1);
    EXPECT_TRUE(muzzleChildren(tank).empty());
}

TEST_F(BattleTankTest, ARobotRunShowsTheRobotGlow) {
    writeBattleEffect("Effect_Skill_Hole_Pre");
    writeBattleEffect("Effect_Skill_Robot_Pre");
    startGame();
    // The lab choice has to be made before the battle starts, as the battle decides then whether
    // this is a robot run.
    Tankorb::PlayerLab::inst().set_usingId(Tankorb::PlayerLab::ID_ROBOT);
    BattleTank& tank = startWithTank(1);
    ASSERT_TRUE(ctrl().isUsingRobot());
    tank.showSkillEffect();
    runFrames(1);
    EXPECT_EQ(muzzleChildren(tank), std::vector<std::string>{"Effect_Skill_Robot_Pre"});
}

TEST_F(BattleTankTest, TheShotVibratesOnlyWithTheShakeOption) {
    BattleTank& tank = startWithTank(1);
    // Installed once the tank stands, so calls made while the battle starts are not in the record.
    testsupport::RecordingJavaBridge& vm = testsupport::RecordingJavaBridge::Install();
    auto vibrations = [&] {
        int n = 0;
        // The record is never cleared, so the count is a running total: 1, still 1 with the option
        // off, then 2.
        for (const auto& call : vm.calls)
            n += call.method == "shockPhone";
        return n;
    };
    tank.Shoot();
    EXPECT_EQ(vibrations(), 1) << "the option is on by default";
    Tankorb::GameData::SetData<bool>(Tankorb::GameData::OPT_SHAKE, false);
    tank.Shoot();
    EXPECT_EQ(vibrations(), 1);
    Tankorb::GameData::SetData<bool>(Tankorb::GameData::OPT_SHAKE, true);
    tank.Shoot();
    EXPECT_EQ(vibrations(), 2);
}

TEST_F(BattleTankTest, TheLiveTankGoesWithItsObject) {
    BattleTank& tank = startWithTank(1);
    EXPECT_EQ(BattleTank::inst(), &tank);
    // The instance pointer must be cleared by the destruction itself, with no frame in between.
    // `tank` dangles from here on.
    scene().destroyImmediate(tank.gameObject());
    EXPECT_EQ(BattleTank::inst(), nullptr);
}

} // namespace

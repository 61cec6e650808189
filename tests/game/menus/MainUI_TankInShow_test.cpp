// The tank stand: the tank in use as a tilted, turning model; a tank without a row clears it; a
// tank above the highest shown so far sparkles and switches the stored wrench hint on, which
// "btnSee" switches off on its way to the tanks window; the lab's robot while it is in use or lent.
#include "game/menus/MainUI_TankInShow.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/config/DataConfig.h"
#include "game/core/GameCtrl.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLab.h"
#include "game/store/GameData.h"
#include "game/ui/BaseWindow.h"
#include "support/RewardUiFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiGraph.h"
#include "uikit/UiPackage.h"
#include "uikit/UiTransition.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <memory>

namespace Tankorb {
namespace {

// Puts the package's own "MainUI_show" component under a MainUI_TankInShow and drives it through
// stored state: a test sets PlayerData, PlayerLab or GameData, lets frames pass with play(), then
// looks at what the graphs "show", "effect" and "robot" hold. The highest tank shown so far is a
// static of the stand and the wrench hint lies in GameData, so both outlast a single stand. The
// stand gets a bare pointer to the view, which the fixture has to keep alive.
class MainUITankInShowTest : public testsupport::RewardUiFixture {
protected:
    void TearDown() override {
        if (stand)
            stand->Dispose();
        stand.reset();
        RewardUiFixture::TearDown();
    }
    MainUI_TankInShow& build() {
        view = uikit::UiPackage::createObject("Tankorb", "MainUI_show");
        EXPECT_NE(view, nullptr);
        stand = std::make_unique<MainUI_TankInShow>(view.get());
        play(0.05f);
        return *stand;
    }
    [[nodiscard]] engine::GameObject* held(const char* graph) const {
        auto* g = dynamic_cast<uikit::UiGraph*>(stand->GetChild(graph));
        // Null covers two cases: the child is no UiGraph, or the graph holds no object.
        return g ? g->heldObject() : nullptr;
    }
    [[nodiscard]] bool shaking() const { return stand->comp->getTransition("shakeBanshou")->isPlaying(); }

    uikit::UiObjectPtr view;
    // Declared after the view, so it is destroyed before the view it points to.
    std::unique_ptr<MainUI_TankInShow> stand;
};

TEST_F(MainUITankInShowTest, TheTankInUseStandsTiltedAndTurns) {
    PlayerData::me().unlockTankId = 3;
    PlayerData::me().set_usingTankId(3);
    MainUI_TankInShow& s = build();
    EXPECT_EQ(s.shownTankId, 3);
    engine::GameObject* root = held("show");
    ASSERT_NE(root, nullptr);
    // The angle reads back between 0 and 360, so a tilt of -10 would come out as 350.
    EXPECT_NEAR(root->transform().localEulerAngles().x, 360.0f + MainUI_TankInShow::TILT_X, 0.01f);
    engine::GameObject* tank = s.tankModel();
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(tank->name(), "03"); // loaded tanks are named after their key
    const glm::quat before = tank->transform().localRotation();
    play(1.0f);
    // inverse(before) * after leaves just the turn made in between; over one second its angle in
    // degrees equals the speed in degrees per second.
    const float turned = glm::degrees(glm::angle(glm::inverse(before) * tank->transform().localRotation()));
    EXPECT_NEAR(turned, MainUI_TankInShow::TURN_SPEED, 3.0f) << "about its up axis, slowly";
    EXPECT_FALSE(s.isShakeBanshou) << "tank 3 was unlocked before the stand came";

    // No frame is played before the checks: setting the id is enough for the stand to follow, and
    // 0 means that no tank is shown.
    PlayerData::me().set_usingTankId(DataConfig::TANK_COUNT() + 1);
    EXPECT_EQ(s.shownTankId, 0);
    EXPECT_EQ(s.tankModel(), nullptr) << "a tank without a configuration row clears the stand";
    PlayerData::me().set_usingTankId(2);
    EXPECT_EQ(s.tankModel()->name(), "02");
}

TEST_F(MainUITankInShowTest, AHigherTankSparklesAndSwitchesTheStoredWrenchHintOn) {
    PlayerData::me().unlockTankId = 2;
    PlayerData::me().set_usingTankId(2);
    MainUI_TankInShow& s = build();
    // Building leaves the static mark at 2 without sparkles, so tank 3 counts as higher later on.
    EXPECT_EQ(MainUI_TankInShow::unlockTankId, 2);
    EXPECT_EQ(held("effect"), nullptr);
    PlayerData::me().unlockTankId = 3;
    PlayerData::me().set_usingTankId(3);
    play(0.1f);
    EXPECT_EQ(MainUI_TankInShow::unlockTankId, 3);
    EXPECT_NE(held("effect"), nullptr) << "the new-tank sparkles";
    EXPECT_TRUE(s.isShakeBanshou);
    EXPECT_TRUE(GameData::GetBool(MainUI_TankInShow::KEY_SHAKE_BANSHOU));
    play(3.0f);
    EXPECT_TRUE(shaking()) << "the wrench shakes again each time it ends";

    const size_t windows = BaseWindow::OpenCount();
    s.GetChild("btnSee")->performClick();
    EXPECT_FALSE(s.isShakeBanshou);
    // The default of true makes a missing key fail this check, so false must really have been
    // stored.
    EXPECT_FALSE(GameData::GetBool(MainUI_TankInShow::KEY_SHAKE_BANSHOU, true));
    EXPECT_FALSE(shaking());
    EXPECT_EQ(BaseWindow::OpenCount(), windows + 1) << "the tanks window";

    // Away and back again: 3 is not above the mark of 3, so the hint stays off.
    PlayerData::me().set_usingTankId(2);
    PlayerData::me().set_usingTankId(3);
    EXPECT_FALSE(s.isShakeBanshou) << "tank 3 is not new any more";
}

TEST_F(MainUITankInShowTest, AStoredWrenchHintShakesOnTheNextStand) {
    // Stored before build(), because the new stand has to find it there.
    GameData::SetBool(MainUI_TankInShow::KEY_SHAKE_BANSHOU, true);
    MainUI_TankInShow& s = build();
    EXPECT_TRUE(s.isShakeBanshou);
    EXPECT_TRUE(shaking());
}

TEST_F(MainUITankInShowTest, TheRobotStandsBesideTheTankWhileTheRobotLabIsInUseOrLent) {
    MainUI_TankInShow& s = build();
    (void)s;
    EXPECT_EQ(held("robot"), nullptr);
    PlayerLab::inst().set_usingId_AD(PlayerLab::ID_ROBOT);
    play(0.1f);
    EXPECT_NE(held("robot"), nullptr) << "lent by a video";
    PlayerLab::inst().ClearUsingId_AD();
    play(0.1f);
    EXPECT_EQ(held("robot"), nullptr);
    PlayerLab::inst().set_usingId(PlayerLab::ID_ROBOT);
    // build() replaces the view before the stand, so the old stand must be gone by then.
    stand->Dispose();
    stand.reset();
    build();
    EXPECT_NE(held("robot"), nullptr) << "in use";
}

} // namespace
} // namespace Tankorb

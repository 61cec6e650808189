// The aim marker of the robot skill: touches wait for the robot, and the marked shot goes where
// the player touched, whatever the pointer does while the marker plays.
#include "game/battle_ui/BattleUI_MiaoZhun.h"

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "game/battle_ui/BattleUI_BtnSkill.h"
#include "support/BattleHudFixture.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace Tankorb {
namespace {

class BattleUIMiaoZhunTest : public testsupport::BattleHudFixture {
protected:
    void SetUp() override {
        BattleHudFixture::SetUp();
        addChapter(
            906, 6, 1,
            chapterTemplate({platformNode("deck", {1.4f, 0.1f, 0.4f}, {0, 0.05f, 0}),
                             goalNode("wood", "kwib_goal_wood", {0.12f, 0.12f, 0.12f}, {0.5f, 0.16f, 0})}));
    }
    // Arms the robot: a robot run with a full gauge, and a tap of the skill button.
    void armRobot() {
        BattleUI_BtnSkill::SetEnergy(100);
        BattleCtrl::RunSettings run;
        run.robot = true;
        openHud(BattleCtrl::MODE_TIAOZHAN, run);
        loadChapter(906);
        tapChild("btnSkill");
        ASSERT_TRUE(ctrl().isUseSkill());
        ASSERT_TRUE(ctrl().isUsingRobot());
    }
};

TEST_F(BattleUIMiaoZhunTest, WithTheRobotArmedATouchBeforeItArrivesDoesNothing) {
    armRobot();
    touch({200.0f, 600.0f});
    runFrames(3);
    EXPECT_EQ(eventCount("SHOOTED"), 0);
    EXPECT_EQ(ctrl().ammoCount(), 6);
    EXPECT_FALSE(hudChild("miaoZhun")->visible());
    EXPECT_FALSE(hud().miaoZhun->robotPrepared);
}

TEST_F(BattleUIMiaoZhunTest, OnceTheRobotIsThereTheMarkerShowsAtTheTouchAndTheShotGoesThrough) {
    armRobot();
    ASSERT_TRUE(
        runUntil([&] { return eventCount("LAB_ROBOT_PREPARED") > 0 || hud().miaoZhun->robotPrepared; }, 5.0));
    ASSERT_TRUE(hud().miaoZhun->robotPrepared);
    const glm::vec2 pixel(160.0f, 640.0f);
    engine().input().injectPointerDown(pixel.x, pixel.y);
    runFrames(1);
    uikit::UiObject* marker = hudChild("miaoZhun");
    EXPECT_TRUE(marker->visible());
    EXPECT_FALSE(hud().miaoZhun->robotPrepared);
    const glm::vec2 centre = uikit::UiRoot::inst().uiToScreen(marker->localToGlobal(marker->size() * 0.5f));
    EXPECT_NEAR(centre.x, pixel.x, 1.0f);
    EXPECT_NEAR(centre.y, pixel.y, 1.0f);
    // The player lets go somewhere else while the marker plays.
    engine().input().injectPointerMove(420.0f, 300.0f);
    engine().input().injectPointerUp(420.0f, 300.0f);
    runFrames(2);
    EXPECT_EQ(eventCount("SHOOTED"), 0);
    ASSERT_TRUE(runUntil([&] { return eventCount("SHOOTED") > 0; }, 2.0));
    EXPECT_FALSE(marker->visible());
    // The robots land below the touched point, not below where the pointer was let go.
    engine::GameObject* robots = scene().findByName("skillEffect");
    ASSERT_NE(robots, nullptr);
    const glm::vec2 screen(engine().renderer().screenSize());
    const engine::Camera camera = engine::Camera::fromScene(scene(), screen);
    const float touchedX = camera.screenToWorldPoint(glm::vec3(pixel.x, screen.y, ctrl().shootDistance())).x;
    const float releasedX = camera.screenToWorldPoint(glm::vec3(420.0f, screen.y, ctrl().shootDistance())).x;
    ASSERT_GT(std::abs(touchedX - releasedX), 0.2f);
    EXPECT_NEAR(robots->transform().position().x, touchedX, 0.02f);
}

} // namespace
} // namespace Tankorb

// The laboratory windows as the player sees them, drawn through OpenGL with the application
// controller running (so the robot models load): the laboratory window's buttons where the
// player taps them, in both languages, and the task screen's activate button and bottle counter.
// Set TANKORB_SAVE_SHOTS to a folder to keep the pictures.
#include "engine/render/GlRenderer.h"
#include "engine/text/FontTable.h"
#include "engine/text/TextCache.h"
#include "engine/text/TextRasterizer.h"
#include "game/battle/SceneBehaviours.h"
#include "game/config/DataConfig.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/GameStrings.h"
#include "game/menus/LabCongratulationWin.h"
#include "game/menus/LabTaskUI.h"
#include "game/menus/LaboratoryWin.h"
#include "game/player/PlayerLab.h"
#include "game/ui/BaseComponent.h"
#include "game/ui/BaseWindow.h"
#include "support/UiRenderFixture.h"
#include "uikit/UiRoot.h"
#include "uikit/UiTextMeasure.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Tankorb {
namespace {

class LaboratoryWindowsRenderTest : public testsupport::UiRenderFixture {
protected:
    void SetUp() override {
        UiRenderFixture::SetUp();
        if (IsSkipped())
            return;
        engine::GameObject& camera = scene().createObject("Main Camera");
        camera.data() = {{"camera", {{"clearColor", {1, 1, 1, 1}}}}};
        RegisterSceneBehaviours();
        GameCtrl::firstStartLanguage = "en";
        GameCtrl::isTestEnabled = false;
        scene().createObject("GameCtrl").addBehaviour<GameCtrl>();
        ASSERT_NE(GameCtrl::inst(), nullptr);
    }
    void TearDown() override {
        LabTaskUI::CloseOpen();
        UiRenderFixture::TearDown();
    }
    // Runs engine and UI frames for `frames` frames and draws.
    engine::GlRenderer::Capture drawAfter(int frames, const char* shot) {
        uikit::UiRoot& root = uikit::UiRoot::inst();
        for (int i = 0; i < frames; ++i) {
            runFrames(1);
            root.update(1.0f / 60.0f);
        }
        return drawFrame(shot);
    }
    static bool orange(glm::u8vec4 p) { return p.r > 200 && p.r > p.b + 120 && p.g > 80; }
    static bool blue(glm::u8vec4 p) { return p.b > p.r + 60 && p.b > 150; }
    static bool red(glm::u8vec4 p) { return p.r > 180 && p.r > p.g + 80 && p.r > p.b + 80; }
    static bool green(glm::u8vec4 p) { return p.g > p.r + 40 && p.g > p.b + 20; }
};

// The body (660 x 960) stands at (45, 187) of the design.
constexpr float LAB_WIN_X = 45.0f;
constexpr float LAB_WIN_Y = 187.0f;

TEST_F(LaboratoryWindowsRenderTest, TheLaboratoryWindowShowsItsButtonsWhereTheyAreTapped) {
    for (const char* lang : {"cn", "en"}) {
        SCOPED_TRACE(lang);
        GameCtrl::InitLanguage(lang);
        auto* w = new LaboratoryWin(); // the robot lab is locked: the carousel starts on it
        const engine::GlRenderer::Capture c = drawAfter(40, (std::string("laboratory_") + lang).c_str());
        // Beside the titles and glyphs, which are white.
        EXPECT_TRUE(orange(at(c, LAB_WIN_X + 180 + 26, LAB_WIN_Y + 858))) << "the activate button";
        EXPECT_TRUE(blue(at(c, LAB_WIN_X + 48, LAB_WIN_Y + 284))) << "the left arrow";
        EXPECT_TRUE(blue(at(c, LAB_WIN_X + 612, LAB_WIN_Y + 284))) << "the right arrow";
        EXPECT_TRUE(red(at(c, LAB_WIN_X + 638, LAB_WIN_Y + 10))) << "the close button";
        w->CloseImmediate();
        BaseComponent::ReleaseDisposed();
    }
}

TEST_F(LaboratoryWindowsRenderTest, TheLabInUseShowsItsMarkInsteadOfAButton) {
    PlayerLab& lab = PlayerLab::inst();
    lab.GetInfo(PlayerLab::ID_ROBOT)->isLocked = false;
    lab.SetUsingId(PlayerLab::ID_ROBOT);
    auto* w = new LaboratoryWin(); // nothing locked among the cards: the last unlocked lab
    const engine::GlRenderer::Capture inUse = drawAfter(40, "laboratory_inuse");
    EXPECT_TRUE(green(at(inUse, LAB_WIN_X + 200 + 16, LAB_WIN_Y + 858))) << "the in-use mark";
    w->ScrollToLab(1);
    const engine::GlRenderer::Capture use = drawAfter(2, "laboratory_use");
    EXPECT_TRUE(orange(at(use, LAB_WIN_X + 200 + 16, LAB_WIN_Y + 858))) << "the use button";
    const glm::u8vec4 left = at(use, LAB_WIN_X + 48, LAB_WIN_Y + 284);
    EXPECT_FALSE(blue(left)) << "no left arrow on the first card";
    w->CloseImmediate();
}

TEST_F(LaboratoryWindowsRenderTest, TheLastCardShowsTheLabsToComeAndTheRobotCardItsModel) {
    auto* w = new LaboratoryWin();
    // The carousel (480 x 460) at (90, 90) of the body; the robot's card is in view.
    const engine::GlRenderer::Capture robot = drawAfter(40, "laboratory_robot");
    int robotInk = 0; // the robot's green body and the pod's base ring
    for (float x = LAB_WIN_X + 90 + 100; x < LAB_WIN_X + 90 + 380; x += 4)
        for (float y = LAB_WIN_Y + 90 + 60; y < LAB_WIN_Y + 90 + 440; y += 4)
            robotInk += green(at(robot, x, y)) ? 1 : 0;
    EXPECT_GT(robotInk, 80) << "the robot in its pod";
    w->ScrollToLab(0);
    const engine::GlRenderer::Capture more = drawAfter(2, "laboratory_more");
    // The picture of the labs to come (280 x 280 at (100, 90) of the card): a grey badge.
    const glm::u8vec4 badge = at(more, LAB_WIN_X + 90 + 100 + 40, LAB_WIN_Y + 90 + 90 + 140);
    EXPECT_LT(std::abs(int(badge.r) - int(badge.b)), 40)
        << int(badge.r) << "," << int(badge.g) << "," << int(badge.b);
    EXPECT_GT(badge.r, 90);
    int moreInk = 0;
    for (float x = LAB_WIN_X + 100 + 100; x < LAB_WIN_X + 100 + 460; x += 4)
        for (float y = LAB_WIN_Y + 90 + 20; y < LAB_WIN_Y + 90 + 440; y += 4)
            moreInk += green(at(more, x, y)) ? 1 : 0;
    EXPECT_LT(moreInk, 5) << "no robot on the last card";
    w->CloseImmediate();
}

TEST_F(LaboratoryWindowsRenderTest, TheCongratulationShowsTheRobotAtHome) {
    new LabCongratulationWin();
    const engine::GlRenderer::Capture c = drawAfter(60, "lab_congratulation");
    // The body (620 x 620) at (65, 357); the graphs at (110, 46) + 400 x 400.
    int robotInk = 0;
    for (float x = 65 + 110; x < 65 + 510; x += 4)
        for (float y = 357 + 46; y < 357 + 446; y += 4)
            robotInk += green(at(c, x, y)) ? 1 : 0;
    EXPECT_GT(robotInk, 60) << "the robot's green body";
    const glm::u8vec4 ok = at(c, 65 + 180 + 20, 357 + 500 + 48);
    EXPECT_TRUE(orange(ok)) << "the button";
}

TEST_F(LaboratoryWindowsRenderTest, TheTaskScreenShowsTheActivateButtonAndTheBottles) {
    PlayerLab& lab = PlayerLab::inst();
    lab.SetDoingId(PlayerLab::ID_ROBOT);
    const int need = DataConfig::GetLab(PlayerLab::ID_ROBOT)->unlock_need;
    lab.set_energyBottles(need);
    new LabTaskUI();
    const engine::GlRenderer::Capture c = drawAfter(40, "labtask");
    // The head (700 x 420) at (25, 150); the buttons at (346, 236) of it, the activate button
    // (300 x 96) at (22, 0) of them above the robot video (ads are off: a video counts as ready);
    // the counter's bottle at (356, 160) + 72 x 72.
    EXPECT_TRUE(orange(at(c, 25 + 346 + 22 + 12, 150 + 236 + 48))) << "the activate button, enabled";
    EXPECT_TRUE(green(at(c, 25 + 356 + 22, 150 + 160 + 58))) << "the bottle of the counter";
    lab.set_energyBottles(need - 1);
    const engine::GlRenderer::Capture poor = drawAfter(2, "labtask_poor");
    EXPECT_FALSE(orange(at(poor, 25 + 346 + 22 + 12, 150 + 236 + 48))) << "grayed with a bottle less";
}

TEST_F(LaboratoryWindowsRenderTest, TheActivationOverlayGlowsOverTheTaskScreen) {
    PlayerLab& lab = PlayerLab::inst();
    lab.SetDoingId(PlayerLab::ID_ROBOT);
    lab.set_energyBottles(DataConfig::GetLab(PlayerLab::ID_ROBOT)->unlock_need);
    auto* screen = new LabTaskUI();
    (void)drawAfter(20, "labtask_before");
    screen->onClickActivate();
    const engine::GlRenderer::Capture c = drawAfter(45, "lab_activate");
    // The glow (420 across) round (375, 560), the bottle in its middle.
    int glow = 0;
    for (float x = 375 - 200; x < 375 + 200; x += 6)
        for (float y = 560 - 200; y < 560 + 200; y += 6)
            glow += green(at(c, x, y)) ? 1 : 0;
    EXPECT_GT(glow, 200) << "the green glow of the activation";
}

} // namespace
} // namespace Tankorb

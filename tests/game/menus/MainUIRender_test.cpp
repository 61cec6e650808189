// The main screen as the player sees it, drawn through OpenGL: the orange start button, the dark
// level panel with its gold experience bar, the tank on its stand with the lab's robot beside it,
// in both languages.
// Set TANKORB_SAVE_SHOTS to a folder to keep the pictures.
#include "engine/render/GlRenderer.h"
#include "engine/text/FontTable.h"
#include "engine/text/TextCache.h"
#include "engine/text/TextRasterizer.h"
#include "game/battle/SceneBehaviours.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/GameStrings.h"
#include "game/menus/LevelUpWin.h"
#include "game/menus/MainUI.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLab.h"
#include "game/service/SignWin.h"
#include "game/ui/BaseComponent.h"
#include "support/TutorialState.h"
#include "support/UiRenderFixture.h"
#include "uikit/UiRoot.h"
#include "uikit/UiTextMeasure.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

class MainUIRenderTest : public testsupport::UiRenderFixture {
protected:
    void SetUp() override {
        UiRenderFixture::SetUp();
        if (IsSkipped())
            return;
        engine::GameObject& camera = scene().createObject("Main Camera");
        camera.data() = {{"camera", {{"clearColor", {0, 0, 0, 1}}}}};
        RegisterSceneBehaviours();
        GameCtrl::firstStartLanguage = "en";
        scene().createObject("GameCtrl").addBehaviour<GameCtrl>();
        ASSERT_NE(GameCtrl::inst(), nullptr);
        SignWin::set_showed(true); // the screen alone
        testsupport::PassTutorial();
    }
    void TearDown() override {
        screen.reset();
        UiRenderFixture::TearDown();
    }
    engine::GlRenderer::Capture draw(const char* shot, int frames = 20) {
        for (int i = 0; i < frames; ++i) {
            runFrames(1);
            uikit::UiRoot::inst().update(1.0f / 60.0f);
        }
        return drawFrame(shot);
    }
    static std::string rgb(glm::u8vec4 p) {
        return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
    }

    std::unique_ptr<MainUI> screen;
};

TEST_F(MainUIRenderTest, DrawsTheStartButtonTheLevelPanelAndTheTankOnItsStand) {
    PlayerData::me().set_level(2);
    PlayerData::me().SetExp(2);
    PlayerLab::inst().set_usingId(PlayerLab::ID_ROBOT);
    std::map<std::string, std::vector<bool>> ink;
    for (const char* lang : {"cn", "en"}) {
        SCOPED_TRACE(lang);
        GameCtrl::InitLanguage(lang);
        screen = std::make_unique<MainUI>();
        const engine::GlRenderer::Capture c = draw((std::string("main_") + lang).c_str());

        // The start button (x 145..605, y 930..1080): orange, with white type.
        const glm::u8vec4 button = at(c, 200, 960);
        EXPECT_GT(button.r, 220) << rgb(button);
        EXPECT_GT(button.r, button.b + 120) << rgb(button);
        EXPECT_GT(button.g, button.b + 30) << rgb(button);
        int white = 0;
        for (float x = 180; x < 570; x += 2)
            for (float y = 990; y < 1060; y += 2) {
                const glm::u8vec4 p = at(c, x, y);
                white += p.r > 235 && p.g > 235 && p.b > 235 ? 1 : 0;
            }
        EXPECT_GT(white, 200) << "the level number on the button";

        // The level panel (x 64..360, y 54..134): dark blue, its experience bar two thirds gold.
        const glm::u8vec4 panel = at(c, 330, 72);
        EXPECT_LT(panel.r + panel.g + panel.b, 3 * 110) << rgb(panel);
        EXPECT_GT(panel.b, panel.r) << rgb(panel);
        const glm::u8vec4 filled = at(c, 140, 100);
        EXPECT_GT(filled.r, 200) << rgb(filled);
        EXPECT_GT(filled.g, 100) << rgb(filled);
        EXPECT_LT(filled.b, 90) << rgb(filled);
        const glm::u8vec4 empty = at(c, 345, 100);
        EXPECT_LT(empty.r + empty.g + empty.b, 3 * 90)
            << "the rest of the bar is the dark track: " << rgb(empty);

        // The tank in front of the sky above the stand: reddish-brown where the sky is blue.
        int tank = 0;
        for (float x = 200; x < 550; x += 4)
            for (float y = 500; y < 760; y += 4) {
                const glm::u8vec4 p = at(c, x, y);
                tank += p.r > p.b + 20 ? 1 : 0;
            }
        EXPECT_GT(tank, 300) << "the tank stands on the stand";
        int robot = 0; // the lab's green robot beside it (its graph: x 505..675, y 580..810)
        for (float x = 505; x < 675; x += 3)
            for (float y = 580; y < 810; y += 3) {
                const glm::u8vec4 p = at(c, x, y);
                robot += p.g > p.r + 60 && p.g > p.b + 20 ? 1 : 0;
            }
        EXPECT_GT(robot, 40) << "the robot lab is in use";

        std::vector<bool>& marks = ink[lang];
        for (float y = 54; y < 134; y += 2)
            for (float x = 64; x < 360; x += 2) {
                const glm::u8vec4 p = at(c, x, y);
                marks.push_back(p.r > 200 && p.g > 200 && p.b > 200);
            }
        screen.reset();
        BaseComponent::ReleaseDisposed();
    }
    int differ = 0;
    for (size_t i = 0; i < ink["cn"].size(); ++i)
        differ += ink["cn"][i] != ink["en"][i] ? 1 : 0;
    EXPECT_GT(differ, 20) << "the panel's caption is in the language chosen";
}

// The windows the screen opens on coming back: the level-up window with its diamonds and the
// sign-in window with its seven days, over the shaded screen.
TEST_F(MainUIRenderTest, DrawsTheLevelUpAndSignInWindowsOverTheShadedScreen) {
    PlayerData::me().set_level(3);
    GameCtrl::InitLanguage("en");
    screen = std::make_unique<MainUI>();
    auto* levelUp = LevelUpWin::Show();
    engine::GlRenderer::Capture c = draw("main_levelup");
    const glm::u8vec4 shade = at(c, 20, 1300);
    EXPECT_LT(shade.r + shade.g + shade.b, 3 * 90) << "the screen behind is shaded: " << rgb(shade);
    const glm::u8vec4 panel = at(c, 375, 207 + 700);
    EXPECT_GT(panel.r, 230) << rgb(panel);
    EXPECT_GT(panel.g, 200) << rgb(panel);
    int blue = 0; // the diamond of the reward
    for (float x = 280; x < 470; x += 3)
        for (float y = 590; y < 700; y += 3) {
            const glm::u8vec4 p = at(c, x, y);
            blue += p.b > p.r + 60 ? 1 : 0;
        }
    EXPECT_GT(blue, 100);
    levelUp->CloseImmediate();
    BaseComponent::ReleaseDisposed();

    new SignWin();
    c = draw("main_sign", 90); // past the days' entrance
    int days = 0;              // the seven day slots' diamonds
    for (float y : {110.0f + 267 + 80, 300.0f + 267 + 80})
        for (float x = 87; x < 663; x += 2) {
            const glm::u8vec4 p = at(c, x, y);
            days += p.b > p.r + 60 ? 1 : 0;
        }
    EXPECT_GT(days, 100);
}

} // namespace
} // namespace Tankorb

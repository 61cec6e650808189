// The reward windows as the player sees them, drawn through OpenGL: the congratulation window's
// diamond and bar, the new tank's picture and payout, the new fortress's picture, in both
// languages. Set TANKORB_SAVE_SHOTS to a folder to keep the pictures.
#include "engine/render/GlRenderer.h"
#include "engine/text/FontTable.h"
#include "engine/text/TextCache.h"
#include "engine/text/TextRasterizer.h"
#include "game/battle/SceneBehaviours.h"
#include "game/battle_ui/CongratulationWin.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/GameStrings.h"
#include "game/menus/NewLvChengWin.h"
#include "game/menus/NewTankWin.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLvCheng.h"
#include "game/ui/BaseComponent.h"
#include "game/ui/BaseWindow.h"
#include "support/UiRenderFixture.h"
#include "uikit/UiRoot.h"
#include "uikit/UiTextMeasure.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Tankorb {
namespace {

class RewardWindowsRenderTest : public testsupport::UiRenderFixture {
protected:
    void SetUp() override {
        UiRenderFixture::SetUp();
        if (IsSkipped())
            return;
        engine::GameObject& camera = scene().createObject("Main Camera");
        camera.data() = {{"camera", {{"clearColor", {1, 1, 1, 1}}}}};
    }
    // Opens a window in each language, draws it past its opening animation and hands the picture
    // to `check`.
    void drawInBothLanguages(const char* shot, const std::function<BaseWindow*()>& make,
                             const std::function<void(const engine::GlRenderer::Capture&)>& check) {
        for (const char* lang : {"cn", "en"}) {
            SCOPED_TRACE(lang);
            GameCtrl::InitLanguage(lang);
            BaseWindow* w = make();
            uikit::UiRoot& root = uikit::UiRoot::inst();
            for (int i = 0; i < 40; ++i)
                root.update(1.0f / 60.0f);
            renderer->setUiDrawList(&root.buildDrawList());
            renderer->render(scene());
            if (const char* dir = std::getenv("TANKORB_SAVE_SHOTS"))
                (void)renderer->saveScreenshot(std::string(dir) + "/" + shot + "_" + lang + ".png");
            check(renderer->capture());
            if (BaseWindow::IsAlive(w))
                w->CloseImmediate();
            BaseComponent::ReleaseDisposed();
        }
    }
    static bool bluish(glm::u8vec4 p) { return p.b > p.r + 60 && p.b > 150; }
};

TEST_F(RewardWindowsRenderTest, TheCongratulationWindowShowsTheDiamondAndTheBar) {
    PlayerData::me().SetDiamond(1500);
    drawInBothLanguages(
        "congratulation", [] { return new CongratulationWin(CongratulationItemType::DIAMOND, 300); },
        [](const engine::GlRenderer::Capture& c) {
            // The body (620 x 620) at (65, 357): the diamond picture at (230, 166) of it, 160 high;
            // the bar's diamond at (190, -190).
            EXPECT_TRUE(bluish(at(c, 65 + 310, 357 + 250))) << "the reward's diamond";
            EXPECT_TRUE(bluish(at(c, 65 + 190 + 36, 357 - 190 + 40))) << "the bar's diamond";
            const glm::u8vec4 ok = at(c, 65 + 180 + 20, 357 + 500 + 48);
            EXPECT_GT(ok.r, ok.b + 120) << "the orange button";
        });
}

// The effect loads through the controller and moves: two pictures a few frames apart differ
// around the diamond, inside the effect's graph, while the rest of the window stands still.
TEST_F(RewardWindowsRenderTest, TheCongratulationEffectMovesBehindTheDiamond) {
    RegisterSceneBehaviours();
    GameCtrl::firstStartLanguage = "en";
    scene().createObject("GameCtrl").addBehaviour<GameCtrl>();
    ASSERT_NE(GameCtrl::inst(), nullptr);
    auto* w = new CongratulationWin(CongratulationItemType::DIAMOND, 300);
    uikit::UiRoot& root = uikit::UiRoot::inst();
    auto drawAfter = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            runFrames(1);
            root.update(1.0f / 60.0f);
        }
        renderer->setUiDrawList(&root.buildDrawList());
        renderer->render(scene());
        return renderer->capture();
    };
    const engine::GlRenderer::Capture first = drawAfter(50);
    const engine::GlRenderer::Capture later = drawAfter(6);
    if (const char* dir = std::getenv("TANKORB_SAVE_SHOTS"))
        (void)renderer->saveScreenshot(std::string(dir) + "/congratulation_effect.png");
    auto changed = [&](float x0, float y0, float x1, float y1) {
        int n = 0;
        for (float x = x0; x < x1; x += 2)
            for (float y = y0; y < y1; y += 2)
                n += at(first, x, y) != at(later, x, y) ? 1 : 0;
        return n;
    };
    // The body (620 x 620) at (65, 357); the effect's graph at (110, 46) + 400 x 400.
    EXPECT_GT(changed(65 + 110, 357 + 46, 65 + 510, 357 + 446), 20) << "the effect moves";
    EXPECT_EQ(changed(65 + 180, 357 + 500, 65 + 440, 357 + 596), 0) << "the button stands still";
    w->CloseImmediate();
}

TEST_F(RewardWindowsRenderTest, TheNewTankWindowShowsTheTankAndItsPayout) {
    PlayerData::me().unlockTankId = 12;
    drawInBothLanguages(
        "newtank", [] { return new NewTankWin({}); },
        [](const engine::GlRenderer::Capture& c) {
            // The body (640 x 760) at (55, 287); the tank's picture fills (120, 76) + 400 x 300.
            int tankInk = 0;
            for (float x = 55 + 140; x < 55 + 500; x += 4)
                for (float y = 287 + 180; y < 287 + 360; y += 4) {
                    const glm::u8vec4 p = at(c, x, y);
                    tankInk += p.r + p.g + p.b < 3 * 120 ? 1 : 0; // outlines and tracks
                }
            EXPECT_GT(tankInk, 100) << "the tank is drawn";
            EXPECT_TRUE(bluish(at(c, 55 + 210 + 36, 287 + 528 + 40))) << "the payout's diamond";
        });
}

TEST_F(RewardWindowsRenderTest, TheNewFortressWindowShowsTheFortress) {
    drawInBothLanguages(
        "newfortress", [] { return new NewLvChengWin(PlayerLvCheng::inst().infos.at(0)); },
        [](const engine::GlRenderer::Capture& c) {
            // The body (640 x 660) at (55, 337); the picture in (120, 94) + 400 x 280: the sky of
            // the grassland fort above its wall, its grass at the foot.
            const glm::u8vec4 sky = at(c, 55 + 150, 337 + 94 + 40);
            EXPECT_GT(sky.b, sky.r + 15) << int(sky.r) << "," << int(sky.g) << "," << int(sky.b);
            const glm::u8vec4 grass = at(c, 55 + 150, 337 + 94 + 262);
            EXPECT_GT(grass.g, grass.r + 30) << int(grass.r) << "," << int(grass.g) << "," << int(grass.b);
            EXPECT_GT(grass.g, grass.b + 30);
        });
}

} // namespace
} // namespace Tankorb

// The red-packet windows as the player sees them, drawn through OpenGL in both languages: the
// home edition's closed cash packet (red envelope, gold open button) and its opened packet (the
// red panel with the orange withdrawal button), the overseas packet with its collect button, and
// the overseas balance button on the main screen. Set TANKORB_SAVE_SHOTS to a folder to keep the
// pictures.
#include "engine/render/GlRenderer.h"
#include "game/battle/SceneBehaviours.h"
#include "game/cash/HongbaoCashOpenedWin.h"
#include "game/cash/HongbaoStageNormalWin.h"
#include "game/cash/HongbaoTaskWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/core/GameCtrl.h"
#include "game/menus/MainUI.h"
#include "game/service/SignWin.h"
#include "game/ui/BaseComponent.h"
#include "game/ui/BaseWindow.h"
#include "support/TutorialState.h"
#include "support/UiRenderFixture.h"
#include "uikit/UiRoot.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace Tankorb {
namespace {

class HongbaoWindowsRenderTest : public testsupport::UiRenderFixture {
protected:
    void SetUp() override {
        UiRenderFixture::SetUp();
        if (IsSkipped())
            return;
        engine::GameObject& camera = scene().createObject("Main Camera");
        camera.data() = {{"camera", {{"clearColor", {1, 1, 1, 1}}}}};
        RegisterSceneBehaviours();
        GameCtrl::firstStartLanguage = "cn";
        scene().createObject("GameCtrl").addBehaviour<GameCtrl>();
        ASSERT_NE(GameCtrl::inst(), nullptr);
        // The home edition's release build with every video ready and watched at once.
        GameCtrl::isTestEnabled = false;
        GameCtrl::isOverSeaVersion = false;
        GameCtrl::isAdEnabled = false;
        PlayerCashPoint::isEnabled = true;
        SignWin::set_showed(true);
        testsupport::PassTutorial();
    }
    // Makes the picture in each language after `frames` frames and hands it to `check`.
    void drawInBothLanguages(const char* shot, const std::function<void()>& make, int frames,
                             const std::function<void(const engine::GlRenderer::Capture&)>& check) {
        for (const char* lang : {"cn", "en"}) {
            SCOPED_TRACE(lang);
            GameCtrl::InitLanguage(lang);
            make();
            for (int i = 0; i < frames; ++i) {
                runFrames(1);
                uikit::UiRoot::inst().update(1.0f / 60.0f);
            }
            check(drawFrame((std::string(shot) + "_" + lang).c_str()));
            BaseWindow::DisposeAll();
            screen.reset();
            BaseComponent::ReleaseDisposed();
        }
    }
    static bool red(glm::u8vec4 p) { return p.r > 150 && p.r > p.g + 90 && p.r > p.b + 90; }
    static bool gold(glm::u8vec4 p) { return p.r > 200 && p.g > 140 && p.r > p.b + 70; }
    static bool orange(glm::u8vec4 p) { return p.r > 200 && p.g > 90 && p.g < 200 && p.b < 90; }
    static bool navy(glm::u8vec4 p) { return p.b > p.r + 20 && p.r < 80 && p.b < 140; }
    static std::string rgb(glm::u8vec4 p) {
        return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
    }
    std::unique_ptr<MainUI> screen;
};

// The packet bodies (560 x 820) stand at (95, 257) of the design.
constexpr float kPacketX = 95.0f, kPacketY = 257.0f;

TEST_F(HongbaoWindowsRenderTest, TheHomeCashPacketIsARedEnvelopeWithAGoldOpenButton) {
    drawInBothLanguages(
        "hongbao_cash", [] { HongbaoStageNormalWin::Show(0.5f, {}); }, 40,
        [](const engine::GlRenderer::Capture& c) {
            // The envelope (40, 20) + 480 x 640; the open button (200, 330) + 160 x 160.
            const glm::u8vec4 body = at(c, kPacketX + 100, kPacketY + 560);
            EXPECT_TRUE(red(body)) << rgb(body);
            const glm::u8vec4 coin = at(c, kPacketX + 215, kPacketY + 410);
            EXPECT_TRUE(gold(coin)) << rgb(coin);
        });
}

TEST_F(HongbaoWindowsRenderTest, TheOpenedPacketShowsTheRedPanelAndTheWithdrawalButton) {
    drawInBothLanguages(
        "hongbao_opened", [] { new HongbaoCashOpenedWin(0.5f, std::string(), {}); }, 40,
        [](const engine::GlRenderer::Capture& c) {
            // The body (600 x 720) at (75, 307); "btnTixian" at (170, 420) + 260 x 96.
            const glm::u8vec4 panel = at(c, 75 + 40, 307 + 660);
            EXPECT_TRUE(red(panel)) << rgb(panel);
            const glm::u8vec4 button = at(c, 75 + 190, 307 + 468);
            EXPECT_TRUE(orange(button)) << rgb(button);
        });
}

TEST_F(HongbaoWindowsRenderTest, TheOverseasPacketShowsItsCollectButton) {
    GameCtrl::isOverSeaVersion = true;
    drawInBothLanguages(
        "hongbao_overseas", [] { HongbaoStageNormalWin::Show(0.5f, {}); }, 40,
        [](const engine::GlRenderer::Capture& c) {
            const glm::u8vec4 body = at(c, kPacketX + 100, kPacketY + 620);
            EXPECT_TRUE(red(body)) << rgb(body);
            // "btnCollect" at (130, 500) + 300 x 96.
            const glm::u8vec4 button = at(c, kPacketX + 150, kPacketY + 548);
            EXPECT_TRUE(orange(button)) << rgb(button);
        });
    GameCtrl::isOverSeaVersion = false;
}

TEST_F(HongbaoWindowsRenderTest, TheOverseasMainScreenShowsTheBalanceButton) {
    GameCtrl::isOverSeaVersion = true;
    PlayerCashPoint::inst().set_cash(3.25f);
    drawInBothLanguages(
        "hongbao_overseas_balance", [this] { screen = std::make_unique<MainUI>(); }, 70,
        [](const engine::GlRenderer::Capture& c) {
            // The right column at (590, 190); the balance button at (-200, 170) of it, its navy
            // pill 190 x 64.
            const glm::u8vec4 pill = at(c, 390 + 170, 360 + 8);
            EXPECT_TRUE(navy(pill)) << rgb(pill);
            int goldInk = 0;
            for (float x = 390 + 60; x < 390 + 180; x += 2)
                for (float y = 360 + 16; y < 360 + 48; y += 2)
                    goldInk += gold(at(c, x, y)) ? 1 : 0;
            EXPECT_GT(goldInk, 20) << "the balance is written in gold";
        });
    GameCtrl::isOverSeaVersion = false;
}

TEST_F(HongbaoWindowsRenderTest, TheCashTaskListShowsItsRowsWithTheirButtons) {
    drawInBothLanguages(
        "hongbao_tasks", [] { new HongbaoTaskWin(); }, 20,
        [](const engine::GlRenderer::Capture& c) {
            // The body (660 x 1100) at (45, 117); the list at (30, 200), rows of 600 x 150 with
            // the "go" button (390, 39) + 190 x 72 of the first row (a task still counting).
            const glm::u8vec4 row = at(c, 45 + 30 + 300, 117 + 200 + 4);
            EXPECT_GT(row.r, 230) << rgb(row);
            EXPECT_GT(row.g, 220) << rgb(row);
            const glm::u8vec4 go = at(c, 45 + 30 + 390 + 30, 117 + 200 + 39 + 36);
            EXPECT_GT(go.b, go.r + 60) << "the blue go button " << rgb(go);
        });
}

} // namespace
} // namespace Tankorb

// The withdrawal window as the player sees it, drawn through OpenGL in both languages: the shade
// over the screen, the panel, the tier row with the goal tier selected (orange) and marked (the
// red tag), an unselected tier (grey), and the orange withdrawal button. Set TANKORB_SAVE_SHOTS
// to a folder to keep the pictures.
#include "engine/render/GlRenderer.h"
#include "game/cash/HongbaoData.h"
#include "game/cash/HongbaoTixianWin.h"
#include "game/cash/HongbaoTixian2Win.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/core/GameCtrl.h"
#include "game/sdk/DesktopSdk.h"
#include "game/ui/BaseComponent.h"
#include "support/UiRenderFixture.h"
#include "uikit/UiRoot.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace Tankorb {
namespace {

class HongbaoTixian2WinRenderTest : public testsupport::UiRenderFixture {
protected:
    void SetUp() override {
        UiRenderFixture::SetUp();
        if (IsSkipped())
            return;
        engine::GameObject& camera = scene().createObject("Main Camera");
        camera.data() = {{"camera", {{"clearColor", {1, 1, 1, 1}}}}};
        Qs::DesktopSdk::Config config;
        config.lsn = "u1";
        Qs::DesktopSdk::Configure(config);
        auto tier = [](int type, float amount) {
            TixianConfigActivity t;
            t.type = type;
            t.amount = amount;
            return t;
        };
        HongbaoData::tixianConfigs = {tier(1, 0.3f), tier(2, 0.5f), tier(3, 30.0f), tier(3, 50.0f), tier(3, 100.0f)};
        HongbaoData::descUrl = "http://help.test/tx/txsm.html";
        PlayerCashPoint::inst().set_cash(0.42f);
        PlayerCashPoint::inst().set_amount(8000);
    }
    static bool orange(glm::u8vec4 p) { return p.r > 200 && p.g > 90 && p.b < 90; }
    static bool grey(glm::u8vec4 p) { return p.r > 120 && std::abs(int(p.r) - int(p.b)) < 40; }
    static bool red(glm::u8vec4 p) { return p.r > 200 && p.g < 90 && p.b < 90; }
    static bool dark(glm::u8vec4 p) { return p.r < 90 && p.g < 90 && p.b < 110; }
    static bool cream(glm::u8vec4 p) { return p.r > 230 && p.g > 210 && p.b > 170; }
};

TEST_F(HongbaoTixian2WinRenderTest, TheWindowShowsItsTiersAndTheWithdrawalButton) {
    for (const char* lang : {"cn", "en"}) {
        SCOPED_TRACE(lang);
        GameCtrl::InitLanguage(lang);
        HongbaoTixian2Win* w = HongbaoTixianWin::Show({});
        uikit::UiRoot& root = uikit::UiRoot::inst();
        for (int i = 0; i < 20; ++i)
            root.update(1.0f / 60.0f);
        renderer->setUiDrawList(&root.buildDrawList());
        renderer->render(scene());
        if (const char* dir = std::getenv("TANKORB_SAVE_SHOTS"))
            (void)renderer->saveScreenshot(std::string(dir) + "/withdrawal_" + lang + ".png");
        const engine::GlRenderer::Capture c = renderer->capture();
        // The body (660 x 960) at (45, 64); the picker at (40, 462) of it, its row 580 wide: the goal
        // tier 180 wide, then tiers of 113 with gaps of 20; a button's face from 20 to 140 down.
        const float rowX = 45 + 40;
        const float rowY = 64 + 462;
        EXPECT_TRUE(dark(at(c, 10, 10))) << "the shade";
        EXPECT_TRUE(cream(at(c, 45 + 30, 64 + 420))) << "the panel";
        EXPECT_TRUE(orange(at(c, rowX + 20, rowY + 120))) << "the selected goal tier";
        EXPECT_TRUE(red(at(c, rowX + 30, rowY + 20))) << "the goal tier's mark";
        EXPECT_TRUE(grey(at(c, rowX + 180 + 20 + 56, rowY + 128))) << "the next tier, not selected";
        EXPECT_TRUE(orange(at(c, 45 + 170, 64 + 690))) << "the withdrawal button";
        w->CloseImmediate();
        BaseComponent::ReleaseDisposed();
    }
}

} // namespace
} // namespace Tankorb

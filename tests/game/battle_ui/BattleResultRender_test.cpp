// The result windows as the player sees them, drawn through OpenGL: the success window's video
// button and get button stand where the layout puts them in their colours, above the dark shade,
// and the encouragement's five grades are drawn in five different colours. Set TANKORB_SAVE_SHOTS
// to a folder to keep the pictures.
#include "game/battle_ui/BattleResultGuliWin.h"
#include "game/battle_ui/BattleResultSuccWin.h"

#include "engine/render/GlRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/text/FontTable.h"
#include "engine/text/TextCache.h"
#include "engine/text/TextRasterizer.h"
#include "game/config/DataConfig.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/GameStrings.h"
#include "game/player/PlayerData.h"
#include "game/sdk/DesktopSdk.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/LayerManager.h"
#include "support/UiRenderFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiRoot.h"
#include "uikit/UiTextMeasure.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>

namespace Tankorb {
namespace {

class BattleResultRenderTest : public testsupport::UiRenderFixture {
protected:
    void SetUp() override {
        UiRenderFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_FALSE(DataConfig::LoadConfigs());
        GameCtrl::InitLanguage("en");
        (void)LayerManager::getInst();
        GameCtrl::layerChildCount = [](std::string_view layer) {
            return LayerManager::getInst().childCount(layer);
        };
        engine::GameObject& camera = scene().createObject("Main Camera");
        camera.data() = {{"camera", {{"clearColor", {1, 1, 1, 1}}}}};
    }
    engine::GlRenderer::Capture draw(const char* shot) {
        uikit::UiRoot& root = uikit::UiRoot::inst();
        for (int i = 0; i < 40; ++i) // past the opening animation
            root.update(1.0f / 60.0f);
        return drawFrame(shot);
    }
    static std::string rgb(glm::u8vec4 p) {
        return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
    }
};

TEST_F(BattleResultRenderTest, TheSuccessWindowDrawsItsVideoAndGetButtonsWhereTheyStand) {
    GameCtrl::isAdEnabled = true;
    Qs::DesktopSdk::Config ads;
    ads.adsReady = {"level_win_mfzs"};
    Qs::DesktopSdk::Configure(ads);
    auto* w = new BattleResultSuccWin(false);
    ASSERT_NE(w->win, nullptr);
    const engine::GlRenderer::Capture c = draw("battle_result_succ");
    // The body (690 x 1160) is centred at (30, 87); the video button stands at (185, 468) in it,
    // 320 x 100, the get button at (215, 630), 260 x 96; both pills are sampled beside their titles.
    const glm::u8vec4 video = at(c, 30 + 185 + 305, 87 + 468 + 50);
    EXPECT_GT(video.g, video.r + 40) << rgb(video);
    EXPECT_GT(video.g, video.b + 40) << rgb(video);
    const glm::u8vec4 get = at(c, 30 + 215 + 26, 87 + 630 + 48);
    EXPECT_GT(get.r, 200) << rgb(get);
    EXPECT_GT(get.r, get.g + 40) << rgb(get);
    EXPECT_LT(get.b, 120) << rgb(get);
    // Between the two buttons: the panel's face, not a button.
    const glm::u8vec4 face = at(c, 30 + 100, 87 + 600);
    EXPECT_GT(face.r, 230) << rgb(face);
    EXPECT_GT(face.g, 200) << rgb(face);
    // Beside the body: the dark shade over the white picture.
    const glm::u8vec4 shade = at(c, 10, 40);
    EXPECT_LT(shade.r + shade.g + shade.b, 3 * 110) << rgb(shade);

    // Without a video the get button takes the video button's place.
    w->CloseImmediate();
    BaseComponent::ReleaseDisposed();
    Qs::DesktopSdk::Configure({});
    new BattleResultSuccWin(false);
    const engine::GlRenderer::Capture alone = draw("battle_result_succ_novideo");
    const glm::u8vec4 moved = at(alone, 30 + 215 + 26, 87 + 540 + 48);
    EXPECT_GT(moved.r, 200) << rgb(moved);
    EXPECT_GT(moved.r, moved.g + 40) << rgb(moved);
    const glm::u8vec4 noVideo = at(alone, 30 + 185 + 305, 87 + 468 + 20);
    EXPECT_FALSE(noVideo.g > noVideo.r + 40) << "no green button without a video: " << rgb(noVideo);
}

TEST_F(BattleResultRenderTest, TheFiveEncouragementGradesHaveFiveColours) {
    std::set<std::string> colours;
    for (int grade = 0; grade < 5; ++grade) {
        auto* w = new BattleResultGuliWin({});
        ASSERT_NE(w->comp, nullptr);
        w->comp->getController("show")->setSelectedIndex(grade);
        const engine::GlRenderer::Capture c = draw(("battle_result_guli_" + std::to_string(grade)).c_str());
        // The badge (520 x 150 at (40, 110) of the 600 x 300 body centred at (75, 517)), left of
        // its word.
        const glm::u8vec4 badge = at(c, 75 + 40 + 40, 517 + 110 + 75);
        colours.insert(std::to_string(badge.r / 32) + "," + std::to_string(badge.g / 32) + "," +
                       std::to_string(badge.b / 32));
        w->CloseImmediate();
        BaseComponent::ReleaseDisposed();
    }
    EXPECT_EQ(colours.size(), 5u);
}

} // namespace
} // namespace Tankorb

// The screen player with the cash layer: a fresh player's main screen shows the tutorial's first
// step and, on the layer above it, the newcomer packet. A person deals with the packet first (it
// covers the overlay) and then follows the tutorial; the player must not tap the overlay's marked
// area under the packet, which the packet would swallow for ever.
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/util/Clock.h"
#include "game/autoplay/ScreenAutoPlayer.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/cash/HongbaoCashOpenedWin.h"
#include "game/cash/HongbaoCashWin.h"
#include "game/core/GameCtrl.h"
#include "game/core/TankorbUI.h"
#include "game/menus/MainUI.h"
#include "game/menus/MainUI_Guide.h"
#include "game/service/SignWin.h"
#include "game/tutorial/GuideBaseUI.h"
#include "game/tutorial/PlayerGuide.h"
#include "game/ui/LayerManager.h"
#include "game/ui/UIFrameDriver.h"
#include "support/CashWindowFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

class ScreenAutoPlayerCashWindowsTest : public testsupport::CashWindowFixture {
protected:
    void SetUp() override {
        CashWindowFixture::SetUp();
        GameCtrl::layerChildCount = [](std::string_view layer) { return LayerManager::getInst().childCount(layer); };
        engine().clock().setFixed(*engine::Clock::parseLocal("2026-12-20 10:00:00"));
        TankorbUI::createBattleScreen = [this](int sceneId) { battleScenes.push_back(sceneId); };
        SignWin::set_showed(true);
        allAds();
    }
    void TearDown() override {
        screen.reset();
        PlayerCashPoint::isEnabled = false;
        CashWindowFixture::TearDown();
    }

    std::unique_ptr<MainUI> screen;
    std::vector<int> battleScenes;
};

TEST_F(ScreenAutoPlayerCashWindowsTest, TheNewcomerPacketOverTheTutorialIsDealtWithFirst) {
    // The layer switched on as the network time comes: the packet and the tutorial's step at once.
    PlayerCashPoint::isEnabled = false;
    screen = std::make_unique<MainUI>();
    play(0.1f);
    PlayerCashPoint::isEnabled = true;
    screen->ResetCashPointEnable();
    PlayerCashPoint::CheckForInit({});
    play(0.1f);
    ASSERT_NE(GuideBaseUI::current(), nullptr) << "the tutorial's overlay";
    ASSERT_EQ(open<HongbaoCashWin>().size(), 1u) << "the newcomer packet";

    auto outcome = std::make_shared<ScreenAutoPlayer::Outcome>();
    ScreenAutoPlayer::Settings settings;
    settings.seed = 5;
    engine::Engine::get().scene().createObject("player").addBehaviour<ScreenAutoPlayer>(settings, outcome);
    // From here the UI runs as in the game, touches included.
    engine::Engine::get().scene().createObject("UI").addBehaviour<UIFrameDriver>();
    runFrames(60 * 20);

    const std::vector<std::string>& taps = outcome->taps;
    const auto closed = std::find(taps.begin(), taps.end(), "HongbaoCashOpenedWin/btnClose");
    ASSERT_NE(closed, taps.end()) << "the opened packet was collected";
    EXPECT_EQ(std::count(taps.begin(), closed, "Guide/op"), 0) << "no tap on the overlay under the packet";
    EXPECT_NE(std::find(closed, taps.end(), "Guide/op"), taps.end()) << "then the tutorial is followed";
    EXPECT_EQ(battleScenes.size(), 1u) << "the tutorial's step starts the first level";
}

} // namespace
} // namespace Tankorb

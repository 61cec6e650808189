// The new-tank window: what it shows for the tank just unlocked, the diamond payout (the flight,
// the diamonds credited at once, the bar's effect, then cbOnClose before the window closes), a
// tank without diamonds or without a row, a double tap, and the cash server's goal for tank 5.
#include "game/menus/NewTankWin.h"

#include "game/cash/HongbaoData.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/config/DataConfig.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "game/events/GameEvents.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerGoldDiam.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/LayerManager.h"
#include "support/EventRecorder.h"
#include "support/RecordingJavaBridge.h"
#include "support/RewardUiFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

using testsupport::RecordingJavaBridge;

// These tests open the new-tank window for a chosen tank and follow it from the first display
// through the payout to its closing. open() sets the unlocked tank before building the window,
// because the window takes its tank from the player data. The close callback counts its runs and
// notes whether the window was already closing, which lets the tests check the order of the two. A
// recording Java bridge and a list of tips catch what the window sends outside the UI.
class NewTankWinTest : public testsupport::RewardUiFixture {
protected:
    void SetUp() override {
        RewardUiFixture::SetUp();
        vm = &RecordingJavaBridge::Install();
        GameCtrl::isAdEnabled = true;
        HongbaoData::showTip = [this](const std::string& text) { tips.push_back(text); };
    }
    NewTankWin* open(int tankId) {
        PlayerData::me().unlockTankId = tankId;
        // The callback reads win through the fixture when it runs, not when it is made, so it sees
        // the pointer assigned after the constructor returns. That holds only while the
        // constructor itself does not run the callback.
        win = new NewTankWin([this] {
            ++closes;
            closedBeforeCallback = !BaseWindow::IsAlive(win) || win->isClosing;
        });
        play(0.5f);
        return win;
    }
    [[nodiscard]] int controller(const char* name) const {
        return win->comp->getController(name)->selectedIndex();
    }

    RecordingJavaBridge* vm = nullptr;
    NewTankWin* win = nullptr;
    int closes = 0;
    // Starts as true, so a callback that never runs fails the tests that expect false.
    bool closedBeforeCallback = true;
    std::vector<std::string> tips;
};

TEST_F(NewTankWinTest, OpeningClosesTheNativeAdsEndsTheTutorialStepAndShowsTheTank) {
    testsupport::EventRecorder events({GameEvents::GUIDE_DONE});
    open(3);
    const DOTank* tank = DataConfig::GetTank(3);
    ASSERT_NE(tank, nullptr);
    const std::vector<RecordingJavaBridge::Call> closed{
        {"closeAd", RecordingJavaBridge::Returns::Void, {std::string("load_msg")}},
        {"closeAd", RecordingJavaBridge::Returns::Void, {std::string("tx_msg")}}};
    // Only the ad calls are kept, so other bridge calls do not matter; a stray openAd would break
    // the comparison.
    std::vector<RecordingJavaBridge::Call> adCalls;
    for (const auto& c : vm->calls)
        if (c.method == "closeAd" || c.method == "openAd")
            adCalls.push_back(c);
    EXPECT_EQ(adCalls, closed);
    EXPECT_EQ(events.take(), std::vector<std::string>{"GUIDE_DONE"});
    EXPECT_EQ(soundsPlayed(AssetNames::SOUND_INFORM), 1);
    EXPECT_EQ(win->tankId, 3);
    EXPECT_EQ(win->GetChild("tank")->icon(), "ui://Tankorb/" + tank->icon);
    EXPECT_EQ(win->GetChild("name")->text(), tank->name());
    // The power shown is the tank's id plus 50, here 3 + 50.
    EXPECT_EQ(win->GetChild("power")->text(), "53");
    EXPECT_EQ(win->diamondCount.ToString(), std::to_string(tank->freeDiamond_newTank));
    EXPECT_EQ(win->GetChild("diam")->text(), "x" + std::to_string(tank->freeDiamond_newTank));
    EXPECT_EQ(controller("haveDiam"), 1);
    EXPECT_TRUE(win->goldDiam->obj->visible());
    EXPECT_EQ(closes, 0);
}

TEST_F(NewTankWinTest, ThePayoutFliesIsCreditedAtOnceThenTheBarGlowsAndCbOnCloseRunsBeforeTheClose) {
    PlayerData::me().SetDiamond(100);
    open(2);
    const uint64_t payout = uint64_t(DataConfig::GetTank(2)->freeDiamond_newTank);
    ASSERT_GT(payout, 0u);
    EXPECT_EQ(win->goldDiam->diam->text(), "100");
    tapOn(*win->btnOK);
    EXPECT_FALSE(win->btnOK->visible());
    EXPECT_FALSE(win->GetChild("diam/icon")->visible()) << "the diamond picture flies";
    EXPECT_EQ(win->goldDiam->flyCopies.size(), size_t(PlayerGoldDiam::FLY_COPIES));
    // No time has passed since the tap, so the credit cannot depend on the flight finishing.
    EXPECT_EQ(PlayerData::me().diamond.ToString(), std::to_string(100 + payout)) << "credited at once";
    // The flight is over after this step and the effect has begun, but the callback is still to
    // come.
    play(1.05f);
    EXPECT_EQ(soundsPlayed(AssetNames::SOUND_DIAMOND_UP), 1) << "the effect after the flight";
    EXPECT_EQ(win->goldDiam->diam->text(), std::to_string(100 + payout)) << "the bar shows the new balance";
    EXPECT_EQ(closes, 0);
    // The callback runs between 1.05 s and 1.55 s after the tap.
    play(0.5f);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(closedBeforeCallback) << "cbOnClose runs first";
    play(0.5f);
    EXPECT_EQ(BaseWindow::OpenCount(), 0u);
    // Closing the window must not run the callback a second time.
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(PlayerData::me().diamond.ToString(), std::to_string(100 + payout));
}

TEST_F(NewTankWinTest, ASecondTapPaysNothingMore) {
    PlayerData::me().SetDiamond(0);
    open(4);
    const uint64_t payout = uint64_t(DataConfig::GetTank(4)->freeDiamond_newTank);
    // The first click hides the button, so both are sent to it directly and not as taps on the
    // screen.
    win->btnOK->performClick();
    win->btnOK->performClick();
    // Long enough for a whole payout, so a second one would show in the balance or in the count.
    play(2.0f);
    EXPECT_EQ(PlayerData::me().diamond.ToString(), std::to_string(payout));
    EXPECT_EQ(closes, 1);
}

TEST_F(NewTankWinTest, ATankWithoutDiamondsHidesThemAndOkClosesAtOnce) {
    // The test rests on tank 1 having no diamonds in the configuration, so this is checked first.
    ASSERT_EQ(DataConfig::GetTank(1)->freeDiamond_newTank, 0);
    PlayerData::me().SetDiamond(7);
    open(1);
    EXPECT_EQ(controller("haveDiam"), 0);
    EXPECT_FALSE(win->goldDiam->obj->visible());
    EXPECT_FALSE(win->GetChild("diam")->shown());
    tapOn(*win->btnOK);
    // The callback has run without any time passing, while the window has only begun to close and
    // is gone after the next step.
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(closedBeforeCallback);
    EXPECT_TRUE(win->isClosing);
    EXPECT_TRUE(win->goldDiam->flyCopies.empty());
    play(0.3f);
    EXPECT_EQ(BaseWindow::OpenCount(), 0u);
    EXPECT_EQ(PlayerData::me().diamond.ToString(), "7");
}

TEST_F(NewTankWinTest, ATankWithoutARowClosesAtOnceRunningCbOnClose) {
    // The id just past the last tank has no row.
    PlayerData::me().unlockTankId = DataConfig::TANK_COUNT() + 1;
    // Built here and not through open(), because the callback runs inside the constructor, before
    // win is assigned; the callback of open() would read win too early.
    win = new NewTankWin([this] { ++closes; });
    EXPECT_EQ(closes, 1);
    play(0.5f);
    EXPECT_EQ(BaseWindow::OpenCount(), 0u);
    EXPECT_EQ(layerCount(LayerManager::Window), 0);
    EXPECT_EQ(closes, 1);
}

TEST_F(NewTankWinTest, TankFiveReportsTheReachedGoalOnlyWhileTheCashLayerIsOn) {
    struct Case {
        const char* name;
        int tank;
        bool cashLayer;
        size_t reports;
    };
    for (const Case& c : {Case{"tank 5, layer on", 5, true, 1}, Case{"tank 5, layer off", 5, false, 0},
                          Case{"tank 4, layer on", 4, true, 0}, Case{"tank 6, layer on", 6, true, 0}}) {
        SCOPED_TRACE(c.name);
        // The tips of the case before would otherwise count towards this one.
        tips.clear();
        PlayerCashPoint::isEnabled = c.cashLayer;
        GameCtrl::hasDetectDateTime = false; // the report then stops at the network tip
        // Each report made shows up as one tip, so the number of tips is the number of reports.
        open(c.tank);
        EXPECT_EQ(tips.size(), c.reports);
        win->CloseImmediate();
        play(0.1f);
    }
}

} // namespace
} // namespace Tankorb

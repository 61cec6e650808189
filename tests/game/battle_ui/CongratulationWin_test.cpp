// The reward window: what it shows when it opens (sound, amount text, the bar's balance, the
// effect), the confirmation that flies the diamonds, plays the bar's effect and closes before
// handing the reward back, a double tap, a reward of 0 and the balance given to show.
#include "game/battle_ui/CongratulationWin.h"

#include "game/core/AssetNames.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerGoldDiam.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/LayerManager.h"
#include "support/RewardUiFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiGraph.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Tankorb {
namespace {

// Opens real reward windows on the UI fixture and steps time with play() to look between the
// stages of the confirmation: a flight of about 1 s, the bar's effect for 0.5 s, closing, then the
// callback. Each callback is appended to rewards, so the list's size is the number of calls. The
// window is not owned here, so tests read nothing through win once it has had time to close.
class CongratulationWinTest : public testsupport::RewardUiFixture {
protected:
    struct Reward {
        CongratulationItemType type;
        uint64_t amount;
        bool windowGone; // the window was closed when the callback ran
    };

    // The lambda holds the fixture rather than win, because recorder() runs as a constructor
    // argument, before open() has assigned win. The pointer is read only when the reward arrives.
    CongratulationWin::RewardCallback recorder() {
        return [this](CongratulationItemType type, uint64_t amount) {
            rewards.push_back({type, amount, win == nullptr || win->isClosing});
        };
    }
    // Without show the constructor that takes no balance is used, so the bar falls back on the
    // player's own diamonds.
    CongratulationWin* open(uint64_t amount, std::optional<LargeNum> show = std::nullopt,
                            std::string icon = {}) {
        win = show ? new CongratulationWin(CongratulationItemType::DIAMOND, amount, *show, recorder(), icon)
                   : new CongratulationWin(CongratulationItemType::DIAMOND, amount, recorder(), icon);
        play(0.5f); // the opening animation
        return win;
    }
    // Taps "btnOK" and lets the flight and the bar's effect run out.
    void confirmAndWait() {
        tapOn(*win->btnOK);
        // 2 s covers the flight (about 1 s) and the effect (0.5 s) and leaves about half a second
        // for closing.
        play(2.0f);
    }

    CongratulationWin* win = nullptr;
    std::vector<Reward> rewards;
};

TEST_F(CongratulationWinTest, OpeningShowsTheAmountTheBarTheEffectAndPlaysItsSound) {
    // The balance (2000) differs from the reward (1500), so "2k" and "x1.5k" cannot be mixed up.
    PlayerData::me().SetDiamond(2000);
    open(1500);
    EXPECT_EQ(win->strAmount, "x1.5k");
    EXPECT_EQ(win->GetChild("amount")->text(), "x1.5k");
    EXPECT_EQ(win->GetChild("name")->text(), "");
    EXPECT_EQ(soundsPlayed(AssetNames::SOUND_CONGRATULATION), 1);
    ASSERT_NE(win->goldDiam, nullptr);
    EXPECT_TRUE(win->goldDiam->obj->visible());
    EXPECT_EQ(win->goldDiam->diam->text(), "2k") << "the player's own balance";
    EXPECT_EQ(win->comp->getController("itemType")->selectedIndex(), 0);
    auto* graph = dynamic_cast<uikit::UiGraph*>(win->GetChild("effect"));
    ASSERT_NE(graph, nullptr);
    ASSERT_NE(graph->heldObject(), nullptr);
    EXPECT_EQ(graph->heldObject()->name(), AssetNames::EFFECT_CONGRATULATION);
    EXPECT_TRUE(win->mask->visible()) << "modal";
    EXPECT_TRUE(rewards.empty());
}

TEST_F(CongratulationWinTest, AnIconUrlIsLoadedIntoTheIcon) {
    open(10, std::nullopt, "ui://Tankorb/tank_icon_03");
    EXPECT_EQ(win->GetChild("icon")->icon(), "ui://Tankorb/tank_icon_03");
    // A second window opens while the first is still up, and win now points to it. The empty icon
    // shows that a URL does not carry over from one window to the next.
    open(10);
    EXPECT_EQ(win->GetChild("icon")->icon(), "");
}

TEST_F(CongratulationWinTest, ConfirmingFliesThenPlaysTheBarEffectThenClosesAndCallsBackOnce) {
    // Were the reward credited here, the balance would end as 100 + 250 = 350 instead of 100.
    PlayerData::me().SetDiamond(100);
    open(250);
    uikit::UiObject* fly = win->GetChild("fly");
    tapOn(*win->btnOK);
    EXPECT_FALSE(win->btnOK->visible());
    EXPECT_FALSE(fly->visible()) << "the flight started";
    EXPECT_EQ(win->goldDiam->flyCopies.size(), size_t(PlayerGoldDiam::FLY_COPIES));
    // 0.95 s and then 0.1 s more put the end of the flight between 0.95 s and 1.05 s. The next 0.5
    // s brings the total to 1.55 s, just past the end of the effect.
    play(0.95f);
    EXPECT_EQ(soundsPlayed(AssetNames::SOUND_DIAMOND_UP), 0) << "the bar's effect waits for the flight";
    play(0.1f);
    EXPECT_EQ(soundsPlayed(AssetNames::SOUND_DIAMOND_UP), 1);
    EXPECT_TRUE(rewards.empty()) << "the effect runs 0.5 s before the window closes";
    play(0.5f);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].type, CongratulationItemType::DIAMOND);
    EXPECT_EQ(rewards[0].amount, 250u);
    EXPECT_TRUE(rewards[0].windowGone);
    EXPECT_EQ(PlayerData::me().diamond.ToString(), "100") << "the window credits nothing";
    // Time for the closing animation. The callback came before it ended, so the layer is checked
    // only now.
    play(0.5f);
    EXPECT_EQ(layerCount(LayerManager::Window), 0);
    EXPECT_EQ(BaseWindow::OpenCount(), 0u);
    EXPECT_EQ(rewards.size(), 1u);
    EXPECT_EQ(scene().findByName("CongratulationWin_effect", true), nullptr);
}

TEST_F(CongratulationWinTest, TappingOkTwiceStartsTheFlightOnce) {
    open(30);
    win->btnOK->performClick();
    // These shared pointers keep the first copies alive, so the copies of a second flight could
    // not reuse their addresses and compare equal by chance.
    std::vector<std::shared_ptr<uikit::UiObject>> first = win->goldDiam->flyCopies;
    win->btnOK->performClick(); // a second tap in the same frame, before the button is gone from the screen
    EXPECT_EQ(win->goldDiam->flyCopies, first);
    play(2.5f);
    EXPECT_EQ(rewards.size(), 1u);
    EXPECT_EQ(soundsPlayed(AssetNames::SOUND_DIAMOND_UP), 1);
    // The sound plays once for each copy, so a second flight would double this count.
    EXPECT_EQ(soundsPlayed(AssetNames::SOUND_FLY_GOLD_OR_DIAMOND), PlayerGoldDiam::FLY_COPIES);
}

TEST_F(CongratulationWinTest, ARewardOfZeroShowsNoAmountButStillFliesAndCallsBackWithZero) {
    open(0);
    EXPECT_EQ(win->strAmount, "");
    EXPECT_EQ(win->GetChild("amount")->text(), "");
    tapOn(*win->btnOK);
    EXPECT_FALSE(win->GetChild("fly")->visible());
    EXPECT_EQ(win->goldDiam->flyCopies.size(), size_t(PlayerGoldDiam::FLY_COPIES));
    play(2.0f);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].amount, 0u);
}

TEST_F(CongratulationWinTest, TheGivenBalanceIsShownDuringTheWindowNotThePlayersOwn) {
    PlayerData::me().SetDiamond(5000);
    // 4700 is the player's 5000 less the reward of 300. The bar must keep it although the real
    // balance becomes 5010 below.
    open(300, LargeNum(uint64_t(4700)));
    EXPECT_TRUE(win->setAmountShow);
    EXPECT_EQ(win->goldDiam->diam->text(), "4.7k");
    PlayerData::me().AddDiamond(uint64_t(10)); // the balance changes while the window is up
    tapOn(*win->btnOK);
    // At 1.2 s the flight is over but the window is still open, so win can still be read.
    play(1.2f);
    EXPECT_EQ(win->goldDiam->diam->text(), "4.7k");
}

TEST_F(CongratulationWinTest, WithoutACallbackItStillClosesAfterTheEffects) {
    // Built by hand because open() always passes a recorder.
    win = new CongratulationWin(CongratulationItemType::DIAMOND, 5);
    play(0.5f);
    confirmAndWait();
    EXPECT_EQ(BaseWindow::OpenCount(), 0u);
}

TEST_F(CongratulationWinTest, TheWindowCannotBeClosedByATapOnTheShade) {
    open(5);
    // A point near the screen's corner, away from the window. The 0.5 s after it would be enough
    // for a wrongly started closing to finish.
    tap({20.0f, 20.0f});
    play(0.5f);
    EXPECT_EQ(BaseWindow::OpenCount(), 1u);
    EXPECT_TRUE(rewards.empty());
}

} // namespace
} // namespace Tankorb

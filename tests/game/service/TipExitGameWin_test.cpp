// The exit confirmation: one at a time, the ads it closes and opens, its two buttons tapped
// through the UI root, and the tutorial closing it at once.
#include "game/service/TipExitGameWin.h"

#include "game/core/GameCtrl.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/LayerManager.h"
#include "support/RecordingJavaBridge.h"
#include "support/ServiceUiFixture.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

using testsupport::RecordingJavaBridge;
using Call = RecordingJavaBridge::Call;
using Returns = RecordingJavaBridge::Returns;

// The tests drive the window through Show() and its buttons and judge it by two things:
// TipExitGameWin::inst, which holds the open window or null, and the calls recorded by the Java
// bridge. Those calls pile up in vm->calls, so a test that looks only at a tap clears them after
// opening.
class TipExitGameWinTest : public testsupport::ServiceUiFixture {
protected:
    void SetUp() override {
        ServiceUiFixture::SetUp();
        vm = &RecordingJavaBridge::Install();
        // Ads are reported ready and switched on, the state in which opening the window is
        // expected to request the interstitial.
        vm->boolAnswers["isAdReady"] = true;
        GameCtrl::isAdEnabled = true;
    }

    // The calls that open or close ads or leave the application, in order.
    [[nodiscard]] std::vector<Call> adAndExitCalls() const {
        // Other bridge calls, such as the isAdReady query, are left out so that the expected lists
        // hold only what these tests are about. The recorded order is kept.
        static const std::set<std::string, std::less<>> kept{"openAd", "closeAd", "applicationExit"};
        std::vector<Call> out;
        for (const Call& c : vm->calls)
            if (kept.count(c.method))
                out.push_back(c);
        return out;
    }
    // Builds the expected record; it has to match a recorded call as a whole, arguments included.
    static Call closeAd(const char* name) { return {"closeAd", Returns::Void, {std::string(name)}}; }

    // Opens the window and lets its opening animation finish.
    TipExitGameWin* open() {
        // Show() hands back no window, so it is taken from inst after the animation. The result is
        // null if no window is open, hence the ASSERT_NE in the callers.
        TipExitGameWin::Show();
        runUi(0.5f);
        return TipExitGameWin::inst;
    }

    // Points to the bridge that Install() returns; the fixture does not delete it.
    RecordingJavaBridge* vm = nullptr;
};

TEST_F(TipExitGameWinTest, ShowTwiceOpensOneWindow) {
    TipExitGameWin::Show();
    TipExitGameWin* first = TipExitGameWin::inst;
    ASSERT_NE(first, nullptr);
    TipExitGameWin::Show();
    EXPECT_EQ(TipExitGameWin::inst, first);
    EXPECT_EQ(layerCount(LayerManager::TopTop), 1);
    // A second window would raise both this count and the layer's to 2, even if inst still pointed
    // to the first.
    EXPECT_EQ(BaseWindow::OpenCount(), 1u);
    ASSERT_NE(first->mask, nullptr);
    EXPECT_TRUE(first->mask->visible()); // modal
}

TEST_F(TipExitGameWinTest, OpeningClosesTheNativeAdsAndShowsTheExitInterstitial) {
    open();
    // The comparison covers the order too: the three native ads are closed before the interstitial
    // opens.
    const std::vector<Call> expected{closeAd("tx_msg"),
                                     closeAd("load_msg"),
                                     closeAd("yuans"),
                                     {"openAd", Returns::Void, {std::string("exit_game")}}};
    EXPECT_EQ(adAndExitCalls(), expected);
}

TEST_F(TipExitGameWinTest, CancelClosesTheWindowAndTheInterstitialAndAllowsAnotherOne) {
    TipExitGameWin* win = open();
    ASSERT_NE(win, nullptr);
    // Drops the four calls made by opening, so that only those caused by the tap remain.
    vm->calls.clear();
    tapOn(*win->GetChild("btnCancel"));
    // inst is emptied by the tap itself, while the window object lives on until its closing
    // animation ends.
    EXPECT_EQ(TipExitGameWin::inst, nullptr);
    EXPECT_EQ(adAndExitCalls(), std::vector<Call>{closeAd("exit_game")});
    runUi(0.3f); // the closing animation
    EXPECT_FALSE(BaseWindow::IsAlive(win));
    EXPECT_EQ(layerCount(LayerManager::TopTop), 0);

    TipExitGameWin::Show();
    EXPECT_NE(TipExitGameWin::inst, nullptr);
    EXPECT_EQ(layerCount(LayerManager::TopTop), 1);
}

TEST_F(TipExitGameWinTest, OkClosesAndExitsTheApplication) {
    TipExitGameWin* win = open();
    ASSERT_NE(win, nullptr);
    vm->calls.clear();
    tapOn(*win->GetChild("btnOK"));
    // The interstitial has to be closed before the application is told to exit.
    const std::vector<Call> expected{closeAd("exit_game"), {"applicationExit", Returns::Void, {}}};
    EXPECT_EQ(adAndExitCalls(), expected);
    EXPECT_EQ(TipExitGameWin::inst, nullptr);
}

TEST_F(TipExitGameWinTest, ATapOnTheShadeDoesNothing) {
    TipExitGameWin* win = open();
    ASSERT_NE(win, nullptr);
    tap({20.0f, 20.0f});
    // The same 0.3 seconds in which a cancelled window disappears, so a close started by this tap
    // would show.
    runUi(0.3f);
    EXPECT_EQ(TipExitGameWin::inst, win);
    EXPECT_TRUE(BaseWindow::IsAlive(win));
}

TEST_F(TipExitGameWinTest, ATutorialStepClosesItWithoutTheClosingAnimation) {
    TipExitGameWin* win = open();
    ASSERT_NE(win, nullptr);
    EventManager::GetInstance().DispatchEvent(GameEvents::GUIDE_SHOW);
    EXPECT_EQ(TipExitGameWin::inst, nullptr);
    EXPECT_TRUE(win->hasDispose); // at once, not after a 0.2 s animation
    // A step of zero length is enough for the window to leave its layer, since no animation is
    // running.
    runUi(0.0f);
    EXPECT_EQ(layerCount(LayerManager::TopTop), 0);
}

TEST_F(TipExitGameWinTest, AShutdownThatDisposesEverythingForgetsTheOpenWindow) {
    open();
    // No button is involved here, so disposal itself must empty inst. A leftover pointer would
    // make the next Show() believe a window is still open.
    BaseWindow::DisposeAll();
    EXPECT_EQ(TipExitGameWin::inst, nullptr);
    TipExitGameWin::Show();
    EXPECT_NE(TipExitGameWin::inst, nullptr);
}

} // namespace
} // namespace Tankorb

// The relive offer: the countdown 5..0 over five seconds with its sound at each change, frozen
// while a window is open on the "Top" or "Guide" layer and while the video plays; giving up
// (the button, the countdown, no video) calls the pass callback once; a watched video relives
// the chapter with five more shells instead; a video not watched to the end lets the count go on.
#include "game/battle_ui/BattleResultFuhuoWin.h"

#include "BattleResultFixture.h"
#include "engine/core/Time.h"
#include "game/ads/AD_VideoButtion.h"
#include "uikit/UiComponent.h"
#include "uikit/UiImage.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

// The fixture owns the counter that the window's pass callback raises. Tests read it again after
// long waits, so a callback that ran twice shows up as 2.
class BattleResultFuhuoWinTest : public testsupport::BattleResultFixture {
protected:
    // The window is held by a raw pointer and can go away by itself during a wait. Tests therefore
    // ask BaseWindow::IsAlive before reading it once it may have closed. The callback captures
    // this, so it must not run after the fixture is gone.
    BattleResultFuhuoWin* open() {
        auto* w = new BattleResultFuhuoWin([this] { ++passes; });
        return w;
    }
    // The texts the count showed, each once, in order, while `seconds` pass.
    std::vector<std::string> watchCount(BattleResultFuhuoWin* w, double seconds) {
        std::vector<std::string> seen;
        const double end = engine().time().unscaledTime() + seconds;
        // IsAlive comes first because hasDispose may only be read through a living window. The
        // same test is repeated after the frame, since that very frame can close the window.
        while (engine().time().unscaledTime() < end && BaseWindow::IsAlive(w) && !w->hasDispose) {
            runFrames(1);
            if (!BaseWindow::IsAlive(w) || w->hasDispose || !w->count)
                break;
            const std::string t = w->count->text();
            // Only a change from the last text is kept: frames showing 5, 5, 4, 4 give {"5", "4"}.
            // A number that came back later would be listed again, so a count jumping backwards is
            // noticed.
            if (!t.empty() && (seen.empty() || seen.back() != t))
                seen.push_back(t);
        }
        return seen;
    }
    int passes = 0;
};

TEST_F(BattleResultFuhuoWinTest, TheCountdownShowsFiveToZeroOverFiveSecondsThenGivesUp) {
    BattleCtrl& ctrl = battle();
    ads({"level_fail_mfzs"});
    const int shellsBefore = ctrl.ammoCount();
    // Cleared before the window opens, because the sound for the first number belongs to the five
    // expected below.
    clearSounds();
    BattleResultFuhuoWin* w = open();
    ASSERT_NE(w->count, nullptr);
    ASSERT_NE(w->circle, nullptr);
    EXPECT_TRUE(w->mask && w->mask->visible()) << "modal";

    // Stopping at 4.9 s keeps the window open for the checks that follow, and so "0" is not in the
    // list. The tenth of a second left is 0.02 of the five, which lies between the two bounds on
    // the circle.
    const std::vector<std::string> seen = watchCount(w, 4.9);
    EXPECT_EQ(seen, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    EXPECT_EQ(played("Sound_comeBack"), 5) << "one sound per change of the number";
    EXPECT_LT(w->circle->fillAmount(), 0.05f);
    EXPECT_GT(w->circle->fillAmount(), 0.0f);
    EXPECT_EQ(passes, 0);

    // This carries the total to 5.2 s, past the end of the count.
    runSeconds(0.3);
    EXPECT_EQ(passes, 1);
    EXPECT_TRUE(!BaseWindow::IsAlive(w) || w->hasDispose) << "closed at once";
    EXPECT_EQ(ctrl.ammoCount(), shellsBefore) << "no relive";
    runSeconds(3.0);
    EXPECT_EQ(passes, 1);
}

// Inherits open() and the pass counter. The parameter is the name of the layer to be covered.
class BattleResultFuhuoWinLayerTest : public BattleResultFuhuoWinTest,
                                      public testing::WithParamInterface<const char*> {};

TEST_P(BattleResultFuhuoWinLayerTest, TheCountFreezesWhileAWindowIsOpenOnTheLayer) {
    battle();
    ads({"level_fail_mfzs"});
    BattleResultFuhuoWin* w = open();
    // countDownTime counts upwards. After 1.5 s there are 3.5 s left, shown rounded up as "4".
    runSeconds(1.5);
    const float counted = w->countDownTime;
    const std::string shownNumber = w->count->text();
    EXPECT_EQ(shownNumber, "4");

    auto cover = std::make_shared<uikit::UiComponent>();
    // An empty component is enough: the count looks at whether the layer has something on it, not
    // at what it is.
    LayerManager::getInst().getLayer(GetParam())->addChild(cover);
    // Six seconds are longer than the whole count, so a timer that merely slowed down or ran on
    // unseen would fail the checks below.
    runSeconds(6.0);
    EXPECT_FLOAT_EQ(w->countDownTime, counted);
    EXPECT_EQ(w->count->text(), shownNumber);
    EXPECT_EQ(passes, 0);

    cover->removeFromParent();
    // About 3.5 s were left when the cover came, so four seconds finish the count. Had it started
    // again from five, it would not have run out yet.
    runSeconds(4.0);
    EXPECT_EQ(passes, 1) << "the count went on and ran out";
}

INSTANTIATE_TEST_SUITE_P(UpperLayers, BattleResultFuhuoWinLayerTest,
                         testing::Values(LayerManager::Top, LayerManager::Guide),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // Becomes the end of the test's name, where googletest accepts only
                             // letters, digits and underscores.
                             return std::string(info.param);
                         });

TEST_F(BattleResultFuhuoWinTest, GivingUpByTheButtonPassesOnceAndTheTimerStops) {
    battle();
    ads({"level_fail_mfzs"});
    BattleResultFuhuoWin* w = open();
    runSeconds(0.5);
    tapChild(*w, "btnGo");
    EXPECT_EQ(passes, 1);
    // Longer than the full count, so a timer still running after the button would pass a second
    // time.
    runSeconds(6.0);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(BaseWindow::OpenCount(), 0u);
}

TEST_F(BattleResultFuhuoWinTest, WithoutAVideoTheOfferGivesUpAtOnce) {
    battle();
    // Set before open(), because the window decides about the offer while it is being constructed.
    ads({}); // nothing ready
    open();
    // No frame has run since open(), so the callback was called from within the constructor. The
    // pointer is not kept, as there is nothing left to ask of the window.
    EXPECT_EQ(passes, 1);
    runFrames(1);
    EXPECT_EQ(BaseWindow::OpenCount(), 0u);
}

TEST_F(BattleResultFuhuoWinTest, AWatchedVideoRelivesWithFiveMoreShellsAndPassesNothing) {
    BattleCtrl& ctrl = battle();
    // The video takes two seconds and counts as watched. The checks at 1.5 s and 2.5 s after the
    // tap fall on either side of its end.
    ads({"level_fail_mfzs"}, true, 2.0);
    const int shellsBefore = ctrl.ammoCount();
    BattleResultFuhuoWin* w = open();
    runSeconds(1.0);
    const float counted = w->countDownTime;
    tapChild(*w, "btnPlay");
    runSeconds(1.5); // the video plays: the count stands
    ASSERT_TRUE(BaseWindow::IsAlive(w) && !w->hasDispose);
    EXPECT_NEAR(w->countDownTime, counted, 0.05f);
    runSeconds(1.0); // the video ends
    // The three checks belong together: the shells are added to what was left, the relive is
    // counted, and the player may shoot again.
    EXPECT_EQ(ctrl.ammoCount(), shellsBefore + BattleCtrl::AMMO_COUNT_FUHUO);
    EXPECT_EQ(ctrl.reliveCount(), 1);
    EXPECT_TRUE(ctrl.canShoot());
    EXPECT_EQ(passes, 0);
    runSeconds(6.0);
    EXPECT_EQ(passes, 0) << "the countdown is gone with the window";
    EXPECT_EQ(BaseWindow::OpenCount(), 0u);
}

TEST_F(BattleResultFuhuoWinTest, AVideoNotWatchedToTheEndLetsTheCountGoOnFromWhereItStood) {
    BattleCtrl& ctrl = battle();
    // The same offer, but the video of one second reports that it was not watched to its end.
    ads({"level_fail_mfzs"}, false, 1.0);
    const int shellsBefore = ctrl.ammoCount();
    BattleResultFuhuoWin* w = open();
    runSeconds(2.2);
    const float counted = w->countDownTime;
    tapChild(*w, "btnPlay");
    runSeconds(1.3); // the video and its result
    ASSERT_TRUE(BaseWindow::IsAlive(w) && !w->hasDispose);
    EXPECT_GT(w->countDownTime, counted);
    // Of the 1.3 s since the tap, one second was video, which leaves less than 0.3 s counted. A
    // count running through the video would stand 1.3 s further on.
    EXPECT_LT(w->countDownTime, counted + 0.3f) << "restarted after the video, not counted through it";
    // At most 2.5 s had been counted, so this wait stops just short of five and the next second
    // passes it. Counted through the video, the total would have been 3.5 s and the offer would
    // have ended here.
    runSeconds(2.5);
    EXPECT_EQ(passes, 0);
    runSeconds(1.0);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(ctrl.ammoCount(), shellsBefore);
}

} // namespace
} // namespace Tankorb

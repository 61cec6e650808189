// The opened packet: the countdown before it can be closed, the endless chapter's packet that
// credits when it shows and once more after the doubling video (using one daily chance only),
// and the video button taking the withdrawal button's place while a video is ready.
#include "game/cash/HongbaoCashOpenedWin.h"

#include "game/ads/AdNames.h"
#include "game/cash/HongbaoStageEndlessWin.h"
#include "game/cash/HongbaoStageEndlessWin2.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/i18n/GameStrings.h"
#include "support/CashWindowFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace Tankorb {
namespace {

class HongbaoCashOpenedWinTest : public testsupport::CashWindowFixture {
protected:
    static PlayerCashPoint& cp() { return PlayerCashPoint::inst(); }
    // The page index of the "countDown" controller is read as the seconds left; page 0 means the
    // countdown is over and the packet can be closed.
    [[nodiscard]] static int countDown(const HongbaoCashOpenedWin& w) {
        return w.comp->getController("countDown")->selectedIndex();
    }
};

TEST_F(HongbaoCashOpenedWinTest, TheCloseButtonComesAfterAThreeSecondCountdown) {
    // The empty string is the placement name, so this packet has no video to offer. The checks
    // then fall at 0.1 s, 1.1 s and 3.1 s after showing, which gives pages 3, 2 and 0.
    auto* w = new HongbaoCashOpenedWin(0.8f, std::string(), {});
    play(0.1f);
    EXPECT_EQ(countDown(*w), 3);
    EXPECT_FALSE(w->GetChild("btnClose")->shown());
    play(1.0f);
    EXPECT_EQ(countDown(*w), 2);
    play(2.0f);
    EXPECT_EQ(countDown(*w), 0);
    EXPECT_TRUE(w->GetChild("btnClose")->shown());
    EXPECT_TRUE(w->GetChild("btnTixian")->visible()) << "without a placement the withdrawal shows";
    EXPECT_FALSE(w->GetChild("btnGet2")->visible());
    EXPECT_EQ(w->GetChild("amount")->text(), "0.8元");
}

TEST_F(HongbaoCashOpenedWinTest, TheEndlessChapterPacketCreditsOnShowingAndAgainAfterTheVideo) {
    ads({std::string(AdNames::VIDEO_CASH_ENDLESS_EACH_NEW_SCORE)});
    cp().set_cash(2.0f);
    // Read before Show, because showing the packet already uses a chance.
    const int chancesBefore = cp().endlessCountToday();
    std::optional<bool> result;
    HongbaoStageEndlessWin::Show(0.35f, [&](bool opened) { result = opened; });
    play(0.2f);
    HongbaoStageEndlessWin2* w = one<HongbaoStageEndlessWin2>();
    ASSERT_NE(w, nullptr);
    // 2.00 + 0.35 = 2.35 before any button is tapped; the video later adds the same 0.35 to reach
    // 2.70.
    EXPECT_NEAR(cp().cash(), 2.35f, 0.001f) << "credited as it shows";
    EXPECT_NEAR(cp().cashOfEndlessMode.gotTotal, 0.35f, 0.001f);
    EXPECT_EQ(cp().endlessCountToday(), chancesBefore + 1);
    EXPECT_TRUE(w->GetChild("btnGet2")->visible()) << "a video is ready";
    EXPECT_FALSE(w->GetChild("btnTixian")->visible());
    EXPECT_EQ(w->GetChild("amountTotal")->text(), "2.35");

    tapChild(*w, "btnGet2");
    play(static_cast<float>(kVideoSeconds) + 0.2f);
    EXPECT_NEAR(cp().cash(), 2.7f, 0.001f) << "the same value once more";
    EXPECT_EQ(cp().endlessCountToday(), chancesBefore + 1) << "no second chance used";
    // The packet's own amount doubles, 0.35 + 0.35 = 0.7, while the total follows the balance.
    // Both texts drop trailing zeros.
    EXPECT_EQ(w->GetChild("amount")->text(), "0.7元");
    EXPECT_EQ(w->GetChild("amountTotal")->text(), "2.7");
    EXPECT_FALSE(w->GetChild("btnGet2")->visible());
    EXPECT_TRUE(w->GetChild("btnTixian")->visible());
    EXPECT_EQ(countDown(*w), 3) << "the countdown starts again";
    // Still inside the restarted countdown. The further 1.0 s brings it to at least 3.5 s after
    // the video, past the three seconds, so the close button can be tapped.
    play(2.5f);
    EXPECT_FALSE(w->GetChild("btnGet2")->visible()) << "later checks do not bring the video back";
    play(1.0f);
    tapChild(*w, "btnClose");
    // Closing reports true here because the withdrawal button has replaced the video button by
    // then.
    EXPECT_EQ(result, std::optional<bool>(true));
}

TEST_F(HongbaoCashOpenedWinTest, ClosingBeforeTheVideoReportsThatThePacketWasNotCollected) {
    ads({std::string(AdNames::VIDEO_CASH_ENDLESS_EACH_NEW_SCORE)});
    std::optional<bool> result;
    HongbaoStageEndlessWin::Show(0.2f, [&](bool opened) { result = opened; });
    // Longer than the three-second countdown, as the close button is not shown before it ends.
    play(3.2f);
    HongbaoStageEndlessWin2* w = one<HongbaoStageEndlessWin2>();
    ASSERT_NE(w, nullptr);
    tapChild(*w, "btnClose");
    // The value was credited on showing all the same; false only tells the caller that the packet
    // was closed with the doubling still on offer.
    EXPECT_EQ(result, std::optional<bool>(false)) << "the withdrawal button was not showing";
}

TEST_F(HongbaoCashOpenedWinTest, AnUnfinishedDoublingVideoShowsTheTipAndCreditsNothingMore) {
    // The second argument makes the video end unfinished, so the tap on the video button brings no
    // reward.
    ads({std::string(AdNames::VIDEO_CASH_ENDLESS_EACH_NEW_SCORE)}, false);
    cp().set_cash(1.0f);
    HongbaoStageEndlessWin::Show(0.5f, {});
    play(0.2f);
    HongbaoStageEndlessWin2* w = one<HongbaoStageEndlessWin2>();
    ASSERT_NE(w, nullptr);
    tapChild(*w, "btnGet2");
    play(static_cast<float>(kVideoSeconds) + 0.2f);
    EXPECT_EQ(tips(), std::vector<std::string>{GameStrings::Get("noAdVideo")});
    // 1.0 + 0.5 from the showing alone. A doubled packet would give 2.0 here and show 1 yuan
    // instead of 0.5.
    EXPECT_NEAR(cp().cash(), 1.5f, 0.001f);
    EXPECT_EQ(w->GetChild("amount")->text(), "0.5元");
}

} // namespace
} // namespace Tankorb

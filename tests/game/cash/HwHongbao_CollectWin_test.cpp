// The overseas packets: amounts in USD, the close callback's answer, the endless chapter's packet
// that uses none of the day's endless packets, the special packet, and the how-to-earn page's two
// phases.
#include "game/cash/HwHongbao_CollectWin.h"

#include "game/ads/AdNames.h"
#include "game/cash/HongbaoData.h"
#include "game/cash/HongbaoInitWin.h"
#include "game/cash/HongbaoStageEndlessWin.h"
#include "game/cash/HongbaoStageNormalWin.h"
#include "game/cash/HwHongbaoInitWin.h"
#include "game/cash/HwHongbaoStageEndlessWin.h"
#include "game/cash/HwHongbao_HowToEarnWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/core/GameCtrl.h"
#include "support/CashWindowFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace Tankorb {
namespace {

// The tests ask for packets through the same calls as the home edition,
// HongbaoStageNormalWin::Show, HongbaoStageEndlessWin::Show and PlayerCashPoint::CheckForInit, and
// expect the overseas window classes because SetUp turns isOverSeaVersion on. Each packet test
// then plays time forward, opens the packet or lets it open, and compares the window's texts with
// the balance in the PlayerCashPoint singleton. The callback's answer is checked after the close
// button is tapped. Time moves through play(), so each wait has to cover the delay or video it
// stands for.
class HwHongbaoCollectWinTest : public testsupport::CashWindowFixture {
protected:
    void SetUp() override {
        CashWindowFixture::SetUp();
        GameCtrl::isOverSeaVersion = true;
    }
    static PlayerCashPoint& cp() { return PlayerCashPoint::inst(); }
    // Page 0 of the opened controller is the closed packet and page 1 the opened one.
    [[nodiscard]] static int openedPage(const BaseWindow& w) {
        return w.comp->getController("opened")->selectedIndex();
    }
};

TEST_F(HwHongbaoCollectWinTest, TheOverseasEndlessPacketCreditsOnceAndUsesNoDailyChance) {
    ads({std::string(AdNames::VIDEO_CASH_ENDLESS_EACH_NEW_SCORE)});
    cp().set_cash(1.0f);
    const int chances = cp().endlessCountToday();
    // Starts empty, so a callback that was never called can be told from one that answered false.
    std::optional<bool> result;
    HongbaoStageEndlessWin::Show(0.45f, [&](bool opened) { result = opened; });
    play(0.2f);
    HwHongbaoStageEndlessWin* w = one<HwHongbaoStageEndlessWin>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(openedPage(*w), 0);
    EXPECT_TRUE(w->GetChild("btnCollect")->visible());
    EXPECT_FALSE(w->GetChild("btnCollectNoAD")->visible());
    EXPECT_FALSE(w->GetChild("btnClose")->visible()) << "the close button waits 3 s";
    EXPECT_NEAR(cp().cash(), 1.0f, 0.001f) << "nothing before opening";
    tapChild(*w, "btnCollect");
    // The reward follows the video, so the wait covers its whole length plus a small margin.
    play(static_cast<float>(kVideoSeconds) + 0.2f);
    EXPECT_EQ(openedPage(*w), 1);
    EXPECT_EQ(w->GetChild("amount")->text(), "0.45[size=35]USD[/size]");
    EXPECT_NEAR(cp().cash(), 1.45f, 0.001f);
    EXPECT_NEAR(cp().cashOfEndlessMode.gotTotal, 0.45f, 0.001f);
    EXPECT_EQ(cp().endlessCountToday(), chances) << "the overseas packet uses no chance";
    EXPECT_FALSE(w->GetChild("tipNeed")->visible()) << "hidden beside the next-chapter effect";
    EXPECT_TRUE(w->GetChild("btnClose")->visible());
    tapChild(*w, "btnClose");
    EXPECT_EQ(result, std::optional<bool>(true));
}

TEST_F(HwHongbaoCollectWinTest, ClosingReportsWhetherThePacketWasOpened) {
    struct Case {
        const char* name;
        bool collect;
    };
    for (const Case& c : {Case{"closed unopened", false}, Case{"collected first", true}}) {
        SCOPED_TRACE(c.name);
        std::optional<bool> result;
        cp().set_cash(2.0f);
        allAds();
        HongbaoStageNormalWin::Show(0.5f, [&](bool opened) { result = opened; });
        play(0.2f);
        HwHongbao_CollectWin* w = one<HwHongbao_CollectWin>();
        ASSERT_NE(w, nullptr);
        if (c.collect) {
            tapChild(*w, "btnCollect");
            play(static_cast<float>(kVideoSeconds) + 0.2f);
        } else {
            // An unopened packet keeps its close button hidden at first, so this case waits out
            // the delay before tapping. The opened packet shows the button without that wait.
            play(HwHongbao_CollectWin::DELAY_SHOW_CLOSE + 0.1f);
        }
        tapChild(*w, "btnClose");
        EXPECT_EQ(result, std::optional<bool>(c.collect));
        EXPECT_NEAR(cp().cash(), c.collect ? 2.5f : 2.0f, 0.001f);
        // The window of this round has to be gone before the next one, or one() could meet two of
        // them.
        BaseWindow::DisposeAll();
        play(0.1f);
    }
}

TEST_F(HwHongbaoCollectWinTest, TheSpecialPacketAppliesOverseasToo) {
    TixianConfigActivity t;
    t.type = 3;
    t.amount = 35.0f;
    HongbaoData::tixianConfigs = {t};
    // A limit of 4000 fen leaves room for the 31 yuan set below; without a limit the setter would
    // cut it to 28.04.
    cp().set_maxBalance(4000);
    cp().set_amount(0);
    cp().set_cash(31.0f);
    allAds();
    HongbaoStageNormalWin::Show(0.5f, {});
    play(0.2f);
    HwHongbao_CollectWin* w = one<HwHongbao_CollectWin>();
    ASSERT_NE(w, nullptr);
    tapChild(*w, "btnCollect");
    play(static_cast<float>(kVideoSeconds) + 0.2f);
    // The packet was asked for with 0.5 but pays 5.00, which lifts the balance from 31 to 36, past
    // the configured 35. The credit stays out of the normal mode's total.
    EXPECT_EQ(w->GetChild("amount")->text(), "5.00[size=35]USD[/size]");
    EXPECT_NEAR(cp().cashTotal(), 36.0f, 0.001f);
    EXPECT_NEAR(cp().cashOfNormalMode.gotTotal, 0.0f, 0.001f);
    EXPECT_FALSE(w->GetChild("tipNeed")->visible());
}

TEST_F(HwHongbaoCollectWinTest, TheNewcomerPacketOpensByItself) {
    cp().set_cash(0.0f);
    std::optional<bool> result;
    PlayerCashPoint::CheckForInit([&](bool opened) { result = opened; });
    HwHongbaoInitWin* w = one<HwHongbaoInitWin>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->GetChild("btnCollectNoAD")->visible());
    play(2.2f);
    EXPECT_TRUE(w->isOpened);
    EXPECT_EQ(w->GetChild("amount")->text(), "1.08[size=35]USD[/size]");
    // CheckForInit has already credited the 1.08, so the window must only show it; a second credit
    // on opening would give 2.16.
    EXPECT_NEAR(cp().cash(), 1.08f, 0.001f) << "nothing further";
    tapChild(*w, "btnClose");
    EXPECT_EQ(result, std::optional<bool>(true));
}

TEST_F(HwHongbaoCollectWinTest, TheHowToEarnPageAlternatesItsTwoPhases) {
    auto* w = new HwHongbao_HowToEarnWin();
    play(0.1f);
    EXPECT_EQ(w->phase, 1);
    // The counter is compared with its value at this point, so phases begun earlier do not matter.
    // Two changes in the next five seconds must add at least 2.
    const int begun = w->phasesRun;
    play(2.5f);
    EXPECT_EQ(w->phase, 2) << "the first way's animation ended";
    play(2.5f);
    EXPECT_EQ(w->phase, 1);
    EXPECT_GE(w->phasesRun, begun + 2);
    tapChild(*w, "btnClose");
    // Plays longer than a phase lasts after the tap, so a phase change still pending at closing
    // has time to fire; the window must stay gone.
    play(3.0f);
    EXPECT_TRUE(open<HwHongbao_HowToEarnWin>().empty());
}

} // namespace
} // namespace Tankorb

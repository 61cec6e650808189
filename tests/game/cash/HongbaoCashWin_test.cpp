// The closed cash packet and its occasions: the special 5-yuan packet, what reaches the
// occasion's close callback, the newcomer packet opening by itself, a packet that needs a video
// when none is ready or the player leaves it, and the texts it shows.
#include "game/cash/HongbaoCashWin.h"

#include "game/ads/AdNames.h"
#include "game/cash/HongbaoBg.h"
#include "game/cash/HongbaoCashOpenedWin.h"
#include "game/cash/HongbaoData.h"
#include "game/cash/HongbaoEffects.h"
#include "game/cash/HongbaoInitWin.h"
#include "game/cash/HongbaoNewLevelWin.h"
#include "game/cash/HongbaoStageEndlessResultWin.h"
#include "game/cash/HongbaoStageNormalWin.h"
#include "game/cash/HongbaoTaskCashWin.h"
#include "game/cash/HongbaoTipNeed.h"
#include "game/cash/HongbaoUnlockTankFreeWin.h"
#include "game/cash/HongbaoUnlockTankWin.h"
#include "game/cash/HwHongbao_CollectWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/GameStrings.h"
#include "support/CashWindowFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

class HongbaoCashWinTest : public testsupport::CashWindowFixture {
protected:
    static PlayerCashPoint& cp() { return PlayerCashPoint::inst(); }
    // Replaces the static list that both the special packet and the hint's target depend on, so a
    // case sees only the tiers it names.
    static void tiers(std::vector<TixianConfigActivity> t) { HongbaoData::tixianConfigs = std::move(t); }
    // Type 3, the default, is a cash tier; types 1 and 2 are the goal and server tiers, which the
    // hint passes over. A complete tier is one already withdrawn.
    static TixianConfigActivity tier(float amount, int type = 3, bool complete = false) {
        TixianConfigActivity t;
        t.amount = amount;
        t.type = type;
        t.isComplete = complete;
        return t;
    }
    // Taps the open button of the one closed packet and plays through the video and the
    // opening; the opened packet is up afterwards.
    void openPacket() {
        HongbaoCashWin* w = one<HongbaoCashWin>();
        // A failing ASSERT leaves only this helper, not the calling test, so callers look up the
        // opened packet and check it themselves.
        ASSERT_NE(w, nullptr);
        tapChild(*w, "bg/btnOpen");
        play(static_cast<float>(kVideoSeconds) + 0.6f);
    }
    // The callback writes into the fixture, so it must not run after the test has ended. Results
    // go into a list rather than a flag so that a second report for the same packet is noticed
    // too.
    std::function<void(bool)> recorder() {
        return [this](bool opened) { results.push_back(opened); };
    }
    std::vector<bool> results;
};

TEST_F(HongbaoCashWinTest, ThePacketFlipsThroughItsOpeningPictures) {
    // No video is ready, yet the packet shows and opens: the tank-2 packet does not depend on one.
    ads({});
    HongbaoUnlockTankFreeWin::Show(0.5f, recorder());
    play(0.1f);
    HongbaoCashWin* w = one<HongbaoCashWin>();
    ASSERT_NE(w, nullptr);
    HongbaoBg& bg = *w->bg;
    uikit::UiObject* close = w->GetChild("bg/btnClose");
    EXPECT_EQ(bg.effects->shownIn(w->GetChild("bg/bg")), HongbaoBg::EFFECT_CLOSED);
    EXPECT_EQ(bg.effects->shownIn(w->GetChild("bg/btnOpen/effect")), HongbaoCashWin::EFFECT_BTN_OPEN);
    EXPECT_FALSE(close->visible()) << "no closing for the first 3 s";
    EXPECT_EQ(soundsPlayed("Sound_inform"), 1);
    // Taken while the button still has its normal size. During the opening the button is blocked
    // by a width of 0, and this value proves that the width comes back afterwards.
    const float width = close->size().x;
    // 0.1 s + 1.95 s = 2.05 s, just past the automatic opening, so the test catches the state
    // between isOpening and isOpened.
    play(1.95f); // the tank-2 packet opens by itself 2 s after it shows
    EXPECT_TRUE(bg.isOpening);
    EXPECT_FALSE(bg.isOpened);
    EXPECT_EQ(bg.effects->shownIn(w->GetChild("bg/bg")), HongbaoBg::EFFECT_OPENING);
    EXPECT_FALSE(w->GetChild("bg/btnOpen")->visible());
    EXPECT_FLOAT_EQ(close->size().x, 0.0f) << "no closing while it opens";
    EXPECT_TRUE(open<HongbaoCashOpenedWin>().empty());
    play(HongbaoBg::DELAY_OPENED + 0.05f);
    EXPECT_TRUE(bg.isOpened);
    EXPECT_EQ(bg.effects->shownIn(w->GetChild("bg/bg")), HongbaoBg::EFFECT_OPENED);
    EXPECT_FLOAT_EQ(close->size().x, width);
    EXPECT_NE(one<HongbaoCashOpenedWin>(), nullptr) << "the opened packet takes over";
}

// The special packet replaces the offered value with 5 yuan when two conditions hold: the next
// cash tier is at most 5 yuan away, and the balance plus 5 stays within the server's limit. The
// limit is in fen, the balance in yuan.
TEST_F(HongbaoCashWinTest, TheSpecialPacketPaysExactlyFiveYuanWhenTheNextTierIsWithinReach) {
    struct Case {
        const char* name;
        int maxBalance; // fen
        float balance;  // yuan
        bool special;
    };
    // With the tier at 35: from 31 it is 4 away and 31 + 5 = 36 fits under 40, so 5 is paid. From
    // 29 it is 6 away, too far. Under a limit of 35 the same 36 no longer fits, and the offered
    // 0.5 is paid.
    const Case cases[] = {
        {"a 35-yuan tier 4 yuan away, room for 5 more", 4000, 31.0f, true},
        {"the tier more than 5 yuan away", 4000, 29.0f, false},
        {"no room for 5 more under a 35-yuan limit", 3500, 31.0f, false},
        {"no limit from the server", 0, 20.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        tiers({tier(0.3f, 1), tier(35.0f)});
        cp().set_maxBalance(c.maxBalance);
        // The model carries over from case to case, so the amount and the normal source's total
        // are zeroed; cashTotal() then starts at exactly the case's balance.
        cp().set_amount(0);
        cp().set_cash(c.balance);
        cp().cashOfNormalMode.gotTotal = 0.0f;
        allAds();
        HongbaoStageNormalWin::Show(0.5f, recorder());
        play(0.3f);
        openPacket();
        HongbaoCashOpenedWin* opened = one<HongbaoCashOpenedWin>();
        ASSERT_NE(opened, nullptr);
        const float paid = c.special ? 5.0f : 0.5f;
        EXPECT_NEAR(cp().cashTotal(), c.balance + paid, 0.001f);
        EXPECT_EQ(opened->GetChild("amount")->text(), c.special ? "5元" : "0.5元");
        EXPECT_NEAR(cp().cashOfNormalMode.gotTotal, c.special ? 0.0f : 0.5f, 0.001f)
            << "the special packet is not the normal source's";
        // Clears this case's windows, so the next round's lookups find only its own packet.
        BaseWindow::DisposeAll();
    }
}

TEST_F(HongbaoCashWinTest, TheOccasionLearnsWhetherThePacketWasOpened) {
    struct Case {
        const char* name;
        std::function<void()> leave;
        bool expected;
    };
    const Case cases[] = {
        {"closed before opening",
         [this] {
             // The close button is hidden for the first DELAY_SHOW_CLOSE seconds, so a tap has to
             // wait until after it.
             play(HongbaoBg::DELAY_SHOW_CLOSE + 0.1f);
             tapChild(*one<HongbaoCashWin>(), "bg/btnClose");
         },
         false},
        {"opened, then the opened packet closed",
         [this] {
             openPacket();
             play(HongbaoCashOpenedWin::COUNT_DOWN_SECONDS + 0.2f);
             tapChild(*one<HongbaoCashOpenedWin>(), "btnClose");
         },
         true},
        {"opened, then on to the withdrawal",
         [this] {
             // This test assigns no showTixianWin handler, so leaving through the withdrawal
             // button reports to the occasion directly.
             openPacket();
             tapChild(*one<HongbaoCashOpenedWin>(), "btnTixian");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        results.clear();
        allAds();
        HongbaoUnlockTankWin::Show(0.4f, recorder());
        play(0.3f);
        c.leave();
        play(0.4f);
        // Comparing the whole list demands exactly one report: a callback that ran twice, or not
        // at all, fails here.
        EXPECT_EQ(results, std::vector<bool>{c.expected});
        EXPECT_TRUE(open<HongbaoCashWin>().empty());
        EXPECT_TRUE(open<HongbaoCashOpenedWin>().empty());
        BaseWindow::DisposeAll();
    }
}

TEST_F(HongbaoCashWinTest, TheWithdrawalButtonHandsTheCallbackToTheWithdrawalWindow) {
    std::function<void(bool)> handed;
    // With a handler assigned, the packet passes its callback on and does not call it. The handler
    // keeps it in a local so that the test can play the part of the withdrawal window closing.
    HongbaoData::showTixianWin = [&](std::function<void(bool)> onClose) {
        handed = std::move(onClose);
    };
    allAds();
    HongbaoStageNormalWin::Show(0.3f, recorder());
    play(0.3f);
    openPacket();
    tapChild(*one<HongbaoCashOpenedWin>(), "btnTixian");
    play(0.4f);
    EXPECT_TRUE(results.empty()) << "the withdrawal window reports when it closes";
    ASSERT_TRUE(handed);
    // The handed callback leads back to the occasion's own recorder, so the value given by the
    // withdrawal window arrives unchanged.
    handed(true);
    EXPECT_EQ(results, std::vector<bool>{true});
    // The handler is static and refers to a local of this test, so it must not stay set once the
    // test returns.
    HongbaoData::showTixianWin = nullptr;
}

TEST_F(HongbaoCashWinTest, TheNewcomerPacketCreditsAtOnceAndOpensByItselfAfterTwoSeconds) {
    GameCtrl::isAdEnabled = true;
    ads({}); // no video is needed for it
    cp().set_cash(0.0f);
    std::optional<bool> result;
    // Unlike the other packets here, this one changes the balance as it is shown; opening it is
    // only display. That is why the cash is checked both before and after the opening.
    PlayerCashPoint::CheckForInit([&](bool opened) { result = opened; });
    HongbaoCashWin* w = one<HongbaoInitWin>();
    ASSERT_NE(w, nullptr);
    EXPECT_NEAR(cp().cash(), PlayerCashPoint::INIT_CASH, 0.001f) << "set before the player opens it";
    EXPECT_EQ(w->GetChild("amount")->text(), "新人红包");
    EXPECT_EQ(w->GetChild("tipMsg")->text(), "");
    EXPECT_EQ(w->GetChild("tipAD")->text(), "");
    // 1.8 s is still short of the two seconds; the further 0.6 s reaches 2.4 s, which also leaves
    // time for the opening pictures.
    play(1.8f);
    EXPECT_FALSE(w->bg->isOpened);
    EXPECT_TRUE(open<HongbaoCashOpenedWin>().empty());
    play(0.6f);
    HongbaoCashOpenedWin* opened = one<HongbaoCashOpenedWin>();
    ASSERT_NE(opened, nullptr) << "opened by itself";
    EXPECT_EQ(opened->GetChild("amount")->text(), "1.08元");
    EXPECT_EQ(opened->GetChild("amountTotal")->text(), "1.08");
    // A credit on opening as well would make 2.16 of the 1.08.
    EXPECT_NEAR(cp().cash(), PlayerCashPoint::INIT_CASH, 0.001f) << "nothing further credited";
    play(HongbaoCashOpenedWin::COUNT_DOWN_SECONDS + 0.2f);
    tapChild(*opened, "btnClose");
    EXPECT_EQ(result, std::optional<bool>(true));
}

TEST_F(HongbaoCashWinTest, APacketThatNeedsAVideoIsNeverShownWithoutOne) {
    ads({}); // nothing ready
    const float before = cp().cashTotal();
    // With no video ready, Show gives up by itself: the callback gets false, no window is left and
    // the balance does not move. An occasion can therefore rely on its callback even when the
    // player never sees a packet.
    HongbaoStageNormalWin::Show(0.6f, recorder());
    play(0.3f);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_TRUE(open<HongbaoCashWin>().empty());
    EXPECT_FLOAT_EQ(cp().cashTotal(), before);
}

TEST_F(HongbaoCashWinTest, AVideoLeftBeforeItsEndShowsTheTipAndKeepsThePacketClosed) {
    ads({std::string(AdNames::VIDEO_CASH_ENDLESS_NEW_SCORE)}, false);
    const float before = cp().cashTotal();
    HongbaoStageEndlessResultWin::Show(0.6f, recorder());
    play(0.3f);
    HongbaoCashWin* w = one<HongbaoCashWin>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetChild("tipMsg")->text(), GameStrings::Get("hbTipRecord"));
    tapChild(*w, "bg/btnOpen");
    play(static_cast<float>(kVideoSeconds) + 0.2f);
    EXPECT_EQ(tips(), std::vector<std::string>{GameStrings::Get("noAdVideo")});
    EXPECT_FALSE(w->bg->isOpened);
    EXPECT_FLOAT_EQ(cp().cashTotal(), before);
    // Leaving the video is not the same as closing the packet: the packet stays up unopened, so
    // the occasion has not been told anything yet.
    EXPECT_TRUE(results.empty());
}

TEST_F(HongbaoCashWinTest, EachOccasionCreditsItsOwnSource) {
    struct Case {
        const char* name;
        std::function<void()> show;
        std::function<float()> source;
        float credited;
    };
    // Each case names the total its packet must raise. The new-level packet is checked on the cash
    // itself. The task packet must add 0, because claiming the task pays the money and a credit
    // here would pay it twice.
    const Case cases[] = {
        {"new level", [] { HongbaoNewLevelWin::Show(0.7f, {}); }, [] { return cp().cash(); }, 0.7f},
        {"normal level", [] { HongbaoStageNormalWin::Show(0.7f, {}); },
         [] { return cp().cashOfNormalMode.gotTotal; }, 0.7f},
        {"endless record", [] { HongbaoStageEndlessResultWin::Show(0.7f, {}); },
         [] { return cp().cashOfEndlessModeResult.gotTotal; }, 0.7f},
        {"new tank", [] { HongbaoUnlockTankWin::Show(0.7f, {}); },
         [] { return cp().cashOfUnlockTank.gotTotal; }, 0.7f},
        {"cash task: the task's claim credits", [] { HongbaoTaskCashWin::Show(0.7f); },
         [] { return cp().cash(); }, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        allAds();
        // Totals persist through the loop, so the credit is measured as a difference from the
        // value before showing.
        const float before = c.source();
        c.show();
        play(0.3f);
        // Taps only a packet that is up and still closed, so one that is already opened or gone is
        // left alone.
        if (!open<HongbaoCashWin>().empty() && !one<HongbaoCashWin>()->bg->isOpened)
            tapChild(*one<HongbaoCashWin>(), "bg/btnOpen");
        play(static_cast<float>(kVideoSeconds) + 1.0f);
        EXPECT_NE(one<HongbaoCashOpenedWin>(), nullptr);
        EXPECT_NEAR(c.source() - before, c.credited, 0.001f);
        BaseWindow::DisposeAll();
    }
}

TEST_F(HongbaoCashWinTest, TheTankTwoPacketOpensByItselfAndTheHintNamesTheTarget) {
    // The lower of the two open tiers is the target: 30 goes into the title, and 30 - 10 = 20 is
    // what the description says is left to earn.
    tiers({tier(30.0f), tier(50.0f)});
    cp().set_cash(10.0f);
    HongbaoUnlockTankFreeWin::Show(0.5f, recorder());
    play(0.3f);
    HongbaoCashWin* w = one<HongbaoCashWin>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetChild("tipNeed/title")->text(), "满30元才可以提现喔~");
    EXPECT_EQ(w->GetChild("tipNeed/desc")->text(), "再赚20元即可提现");
    EXPECT_TRUE(w->GetChild("tipNeed")->visible());
    // 0.3 s + 2.2 s = 2.5 s, past the two-second automatic opening; nothing is tapped, and the
    // credit makes 10 + 0.5 = 10.5.
    play(2.2f);
    EXPECT_NE(one<HongbaoCashOpenedWin>(), nullptr);
    EXPECT_NEAR(cp().cash(), 10.5f, 0.001f);
}

TEST_F(HongbaoCashWinTest, TheHintTargetFollowsTheServersTiers) {
    struct Case {
        const char* name;
        std::vector<TixianConfigActivity> tiers;
        float target;
    };
    // An open cash tier is the target itself. With the 30 tier withdrawn the target moves up by
    // one special packet, 30 + 5 = 35. Types 1 and 2 do not count, so a list holding only those
    // falls back to 30, as an empty one does.
    const Case cases[] = {
        {"no tiers: the lowest built-in tier", {}, 30.0f},
        {"a cash tier not withdrawn", {tier(0.3f, 1), tier(35.0f)}, 35.0f},
        {"every cash tier withdrawn: one more special packet", {tier(30.0f, 3, true)}, 35.0f},
        {"only goal and server tiers", {tier(0.3f, 1), tier(0.5f, 2)}, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tiers(c.tiers);
        EXPECT_FLOAT_EQ(HongbaoTipNeed::Target(), c.target);
    }
}

TEST_F(HongbaoCashWinTest, TheOverseasEditionOpensTheOverseasTwin) {
    // The occasion is called as usual; this static flag alone decides which window opens. It is
    // put back at the end, and the checks before that are EXPECTs, which do not return early and
    // skip the reset.
    GameCtrl::isOverSeaVersion = true;
    allAds();
    HongbaoStageNormalWin::Show(0.5f, recorder());
    play(0.3f);
    EXPECT_TRUE(open<HongbaoCashWin>().empty());
    EXPECT_NE(one<HwHongbao_CollectWin>(), nullptr);
    GameCtrl::isOverSeaVersion = false;
}

} // namespace
} // namespace Tankorb

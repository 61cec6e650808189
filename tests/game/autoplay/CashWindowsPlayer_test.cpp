// The built-in player in the cash windows: which withdrawal tier it wants for a balance (the
// lowest shown tier of type 2 or more not paid out that the balance covers), and its walk through
// the real withdrawal window: it notes the tier the picker starts on, selects the wanted one,
// taps withdraw, and once the tier is paid out taps it again and sees "已不可再提现"; a payout that
// never comes counts as failed and the player leaves. Taps are made on the buttons it answers
// with, and reported back to it as the screen player does. The packets are played to their end:
// a closed packet opened (after its video), an opened one collected, doubled by its video or
// turned into the withdrawal, a points packet closed, the overseas packet collected and closed.
#include "game/autoplay/CashWindowsPlayer.h"

#include "game/autoplay/ScreenAutoPlayer.h"
#include "game/autoplay/WindowsRecord.h"
#include "game/cash/HongbaoLabTaskWin.h"
#include "game/cash/HongbaoStageEndlessWin.h"
#include "game/cash/HongbaoStageNormalWin.h"
#include "game/ui/BaseComponent.h"
#include "support/CashWindowFixture.h"

#include "game/cash/HongbaoData.h"
#include "game/cash/HongbaoTixian2Win.h"
#include "game/cash/HongbaoTixian2_Jine.h"
#include "game/cash/HongbaoTixianWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/config/DataConfig.h"
#include "game/core/GameCtrl.h"
#include "game/sdk/DesktopSdk.h"
#include "game/service/TipFloatWin.h"
#include "support/ServiceUiFixture.h"
#include "uikit/UiObject.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

TixianConfigActivity cashPlayerTier(int type, float amount, bool complete = false) {
    TixianConfigActivity t;
    t.type = type;
    t.amount = amount;
    t.isComplete = complete;
    return t;
}

std::vector<TixianConfigActivity> cashPlayerServerTiers() {
    return {cashPlayerTier(1, 0.3f), cashPlayerTier(2, 0.5f), cashPlayerTier(3, 30.0f), cashPlayerTier(3, 50.0f),
            cashPlayerTier(3, 100.0f)};
}

TEST(CashWindowsPlayerTiers, TheWantedTierIsTheLowestShownOneTheBalanceCovers) {
    struct Case {
        const char* name;
        std::vector<TixianConfigActivity> tiers;
        float balance;
        int wanted;
    };
    const Case cases[] = {
        {"the server's tiers, the newcomer packet's balance", cashPlayerServerTiers(), 1.08f, 1},
        {"exactly the amount", cashPlayerServerTiers(), 0.5f, 1},
        {"a fen short", cashPlayerServerTiers(), 0.49f, -1},
        {"the goal tier is never wanted", {cashPlayerTier(1, 0.3f)}, 10.0f, -1},
        {"a tier of type 0 is never paid", {cashPlayerTier(0, 0.5f)}, 10.0f, -1},
        {"the half yuan paid out: the 30-yuan cash tier",
         {cashPlayerTier(1, 0.3f), cashPlayerTier(2, 0.5f, true), cashPlayerTier(3, 30.0f)}, 31.0f, 2},
        {"the lowest of those covered, wherever it stands",
         {cashPlayerTier(2, 1.0f), cashPlayerTier(2, 0.5f), cashPlayerTier(3, 2.0f)}, 5.0f, 1},
        {"a fifth tier is not shown",
         {cashPlayerTier(1, 0.3f), cashPlayerTier(3, 40.0f), cashPlayerTier(3, 50.0f), cashPlayerTier(3, 60.0f),
          cashPlayerTier(2, 0.5f)},
         1.0f, -1},
        {"no tiers", {}, 100.0f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CashWindowsPlayer::WantedTier(c.tiers, c.balance), c.wanted);
    }
}

class CashWindowsPlayerTest : public testsupport::ServiceUiFixture {
protected:
    void SetUp() override {
        ServiceUiFixture::SetUp();
        ASSERT_FALSE(DataConfig::LoadConfigs());
        useLanguage("cn");
        Qs::DesktopSdk::Config config;
        config.lsn = "u1";
        config.login = true;
        config.userInfo = R"({"openid":"o1","accesstoken":"t1"})";
        config.userInfoResult = true;
        Qs::DesktopSdk::Configure(config);
        // No network time: a payout asked for is answered at once without a request.
        GameCtrl::hasDetectDateTime = false;
        PlayerCashPoint::isEnabled = true;
        PlayerCashPoint::inst().set_cash(1.08f);
        HongbaoData::tixianConfigs = cashPlayerServerTiers();
    }

    // Asks the player about `w` and makes the tap it answers with; the tap's name, or "" when it
    // leaves the window alone.
    std::string step(CashWindowsPlayer& player, HongbaoTixian2Win& w) {
        now += 2.0;
        const MenuPlanner::Answer a = player.InWindow(w, now, false);
        if (a.kind != MenuPlanner::Answer::Kind::Tap)
            return "";
        a.button->performClick();
        player.Tapped("HongbaoTixian2Win/" + a.name, now);
        runUi(0.05f);
        player.Look();
        return a.name;
    }

    static bool tipShown(const std::string& text) {
        for (BaseWindow* w : BaseWindow::OpenWindows())
            if (auto* tip = dynamic_cast<TipFloatWin*>(w); tip && !tip->hasDispose && tip->content == text)
                return true;
        return false;
    }

    double now = 100.0;
};

TEST_F(CashWindowsPlayerTest, WalksThroughAWithdrawalAndSeesThePaidOutTierRefused) {
    CashWindowsPlayer player(CashWindowsPlayer::Settings{7});
    HongbaoTixian2Win* w = HongbaoTixianWin::Show({});
    runUi(0.1f);
    ASSERT_NE(w->jine, nullptr);
    ASSERT_EQ(w->jine->items.size(), 4u);

    EXPECT_EQ(step(player, *w), "tier 0.5");
    ASSERT_EQ(player.outcome().pickerStarts.size(), 1u);
    EXPECT_EQ(player.outcome().pickerStarts[0].type, 1);
    EXPECT_FLOAT_EQ(player.outcome().pickerStarts[0].amount, 0.3f);
    EXPECT_EQ(player.outcome().pickerStartsWrong, 0);
    EXPECT_EQ(w->jine->selectedIndex(), 1);

    EXPECT_EQ(step(player, *w), "btnTixian");
    // The payout's answer as the window applies it: the tier paid out, the picker redrawn.
    HongbaoData::tixianConfigs[1].isComplete = true;
    w->jine->Refresh(HongbaoData::tixianConfigs);
    EXPECT_EQ(step(player, *w), "tier 0.5") << "the paid-out tier, tapped again";
    ASSERT_EQ(player.outcome().payoutsSeen.size(), 1u);
    EXPECT_FLOAT_EQ(player.outcome().payoutsSeen[0].amount, 0.5f);
    EXPECT_TRUE(tipShown("已不可再提现"));
    EXPECT_EQ(player.outcome().noMoreTipsSeen, 1);
    EXPECT_EQ(step(player, *w), "btnBack");
    EXPECT_EQ(player.outcome().withdrawalsFailed, 0);
}

TEST_F(CashWindowsPlayerTest, APayoutThatNeverComesCountsAsFailedAndThePlayerLeaves) {
    CashWindowsPlayer::Settings settings{7};
    settings.payoutWait = 3.0;
    CashWindowsPlayer player(settings);
    HongbaoTixian2Win* w = HongbaoTixianWin::Show({});
    runUi(0.1f);
    EXPECT_EQ(step(player, *w), "tier 0.5");
    EXPECT_EQ(step(player, *w), "btnTixian");
    EXPECT_EQ(step(player, *w), "") << "the player waits for the payout";
    EXPECT_EQ(step(player, *w), "btnBack") << "the wait is over";
    EXPECT_EQ(player.outcome().withdrawalsFailed, 1);
    EXPECT_TRUE(player.outcome().payoutsSeen.empty());
}

TEST_F(CashWindowsPlayerTest, WithNoTierTheBalanceCoversThePlayerOnlyLooksAndLeaves) {
    PlayerCashPoint::inst().set_cash(0.2f);
    CashWindowsPlayer player(CashWindowsPlayer::Settings{7});
    HongbaoTixian2Win* w = HongbaoTixianWin::Show({});
    runUi(0.1f);
    EXPECT_EQ(step(player, *w), "btnBack");
    EXPECT_EQ(player.outcome().pickerStarts.size(), 1u);
    EXPECT_EQ(player.outcome().withdrawalsFailed, 0);
}

} // namespace
} // namespace Tankorb

namespace Tankorb {
namespace {

// The packets, played by the taps the player answers with until no cash window is left.
class CashWindowsPlayerPacketsTest : public testsupport::CashWindowFixture {
protected:
    void SetUp() override {
        CashWindowFixture::SetUp();
        HongbaoTixianWin::InstallShowHook(); // as start-up does: the opened packet's way on
        allAds();
        HongbaoData::tixianConfigs.clear();
    }

    // The taps ("<window class>/<button>") until no cash window is open, at most `limit`.
    std::vector<std::string> playOut(bool preferVideo, size_t limit = 8) {
        CashWindowsPlayer player(CashWindowsPlayer::Settings{11});
        std::vector<std::string> taps;
        double now = 0.0;
        // The screen player watches a window for its watchAfterTap after tapping in it.
        const float watch = static_cast<float>(ScreenAutoPlayer::Settings{}.watchAfterTap);
        bool tapped = false;
        for (int round = 0; round < 60 && taps.size() < limit; ++round) {
            const float wait = tapped ? watch : 0.5f;
            play(wait);
            now += wait;
            tapped = false;
            BaseWindow* top = nullptr;
            for (BaseWindow* w : BaseWindow::OpenWindows())
                if (!w->hasDispose && !w->isClosing && w->mainView && CashWindowsPlayer::IsCashWindow(*w))
                    top = w;
            if (!top)
                break;
            const MenuPlanner::Answer a = player.InWindow(*top, now, preferVideo);
            if (a.kind != MenuPlanner::Answer::Kind::Tap)
                continue;
            taps.push_back(WindowsRecord::ClassNameOf(*top) + "/" + a.name);
            a.button->performClick();
            player.Tapped(taps.back(), now);
            tapped = true;
        }
        return taps;
    }
};

TEST_F(CashWindowsPlayerPacketsTest, EachPacketIsPlayedToItsEndByItsOwnButtons) {
    struct Case {
        const char* name;
        bool overseas;
        bool preferVideo;
        float balance;
        bool tiers; // the server's tiers are known
        std::function<void()> show;
        std::vector<std::string> taps; // the first taps, in order
    };
    const Case cases[] = {
        {"a level's packet: opened after its video, then collected", false, false, 0.2f, false,
         [] { HongbaoStageNormalWin::Show(0.3f, {}); },
         {"HongbaoStageNormalWin/bg/btnOpen", "HongbaoCashOpenedWin/btnClose"}},
        {"a withdrawal is wanted: the opened packet leads to it", false, false, 1.08f, true,
         [] { HongbaoStageNormalWin::Show(0.3f, {}); },
         {"HongbaoStageNormalWin/bg/btnOpen", "HongbaoCashOpenedWin/btnTixian", "HongbaoTixian2Win/tier 0.5",
          "HongbaoTixian2Win/btnTixian"}},
        {"the endless chapter's packet doubled by the video", false, true, 0.2f, false,
         [] { HongbaoStageEndlessWin::Show(0.2f, {}); },
         {"HongbaoStageEndlessWin2/btnGet2", "HongbaoStageEndlessWin2/btnClose"}},
        {"the endless chapter's packet collected", false, false, 0.2f, false,
         [] { HongbaoStageEndlessWin::Show(0.2f, {}); }, {"HongbaoStageEndlessWin2/btnClose"}},
        {"a points packet: credited when shown, closed", false, false, 0.2f, false,
         [] { new HongbaoLabTaskWin(500); }, {"HongbaoLabTaskWin/bg/btnClose"}},
        {"the overseas packet: collected, then closed", true, false, 0.2f, false,
         [] { HongbaoStageNormalWin::Show(0.3f, {}); },
         {"HwHongbaoStageNormalWin/btnCollect", "HwHongbaoStageNormalWin/btnClose"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameCtrl::isOverSeaVersion = c.overseas;
        PlayerCashPoint::inst().set_cash(c.balance);
        if (c.tiers)
            HongbaoData::tixianConfigs = cashPlayerServerTiers();
        else
            HongbaoData::tixianConfigs.clear();
        c.show();
        std::vector<std::string> taps = playOut(c.preferVideo, c.taps.size());
        EXPECT_EQ(taps, c.taps);
        for (BaseWindow* w : BaseWindow::OpenWindows())
            w->CloseImmediate();
        BaseComponent::ReleaseDisposed();
    }
}

} // namespace
} // namespace Tankorb

// The withdrawal window, played by taps on the real package: the tier picker (at most four tiers,
// the goal tier's width and mark, the first tier not paid out selected, a paid-out tier refused),
// the checks of the withdrawal tap, the messaging-app login when no user record is stored and
// none when one is, a damaged record dropped, the amounts shown, the close guard while a payout
// runs, and the overseas balance window. Without a network time no request goes out: a tier that
// passes its checks is answered by the payout's "network not available" text, which marks that
// the payout was asked for.
#include "game/cash/HongbaoTixian2Win.h"

#include "engine/prefs/Preferences.h"
#include "game/cash/HongbaoData.h"
#include "game/cash/HongbaoTixian2_Jine.h"
#include "game/cash/HongbaoTixianWin.h"
#include "game/cash/HwHongbao_TixianWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/cash/WechatUserRecord.h"
#include "game/config/DataConfig.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/GameStrings.h"
#include "game/player/PlayerData.h"
#include "game/sdk/DesktopSdk.h"
#include "game/sdk/SocialManager.h"
#include "game/service/TipFloatWin.h"
#include "game/ui/BaseComponent.h"
#include "support/ServiceUiFixture.h"
#include "uikit/UiButton.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiList.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

// A record good enough for a payout, with openid and accesstoken both as strings. The log check in
// the login test searches for this token value, so the two must change together.
constexpr const char* kTixianRecord = R"({"openid":"o1","accesstoken":"t1","nickname":"n"})";

// In the cases below type 1 is the goal tier, tied to the fifth tank, type 2 is checked against
// the balance, type 3 needs more than the balance, and 0 or less is refused.
TixianConfigActivity tixianTier(int type, float amount, bool complete = false) {
    TixianConfigActivity t;
    t.type = type;
    t.amount = amount;
    t.isComplete = complete;
    return t;
}

// The local cash server's default tiers: a goal tier, a server tier, three cash tiers.
std::vector<TixianConfigActivity> tixianServerTiers() {
    return {tixianTier(1, 0.3f), tixianTier(2, 0.5f), tixianTier(3, 30.0f), tixianTier(3, 50.0f),
            tixianTier(3, 100.0f)};
}

class HongbaoTixian2WinTest : public testsupport::ServiceUiFixture {
protected:
    void SetUp() override {
        ServiceUiFixture::SetUp();
        // LoadConfigs gives a false result when all is well; a failure here ends SetUp and the
        // test body does not run.
        ASSERT_FALSE(DataConfig::LoadConfigs());
        useLanguage("cn");
        // By default the SDK accepts the login and hands out the good record. The login test
        // changes these answers case by case.
        Qs::DesktopSdk::Config config;
        config.lsn = "u1";
        config.login = true;
        config.userInfo = kTixianRecord;
        config.userInfoResult = true;
        Qs::DesktopSdk::Configure(config);
        // Holds the payout at its network text, so a test can tell that the payout was reached
        // without any server.
        GameCtrl::hasDetectDateTime = false;
        // Static data that the tests overwrite, so it is set again before each one.
        HongbaoData::tixianConfigs = tixianServerTiers();
    }

    // The short UI run lets the window build its list and buttons before a test taps or measures
    // them.
    HongbaoTixian2Win* open(HongbaoTixian2Win::CloseCallback onClose = {}) {
        HongbaoTixian2Win* w = HongbaoTixianWin::Show(std::move(onClose));
        runUi(0.1f);
        return w;
    }
    // The texts of the floating tips on screen, oldest first.
    static std::vector<std::string> tips() {
        std::vector<std::string> t;
        // A closed tip can stay in the list until it is released, so disposed ones are left out.
        for (BaseWindow* w : BaseWindow::OpenWindows())
            if (auto* tip = dynamic_cast<TipFloatWin*>(w); tip && !tip->hasDispose)
                t.push_back(tip->content);
        return t;
    }
    // Many checks compare the whole tip list, so a test that goes on after a tip calls this first.
    // ReleaseDisposed comes after the loop, once no window of the list is used any more.
    static void clearTips() {
        for (BaseWindow* w : BaseWindow::OpenWindows())
            if (dynamic_cast<TipFloatWin*>(w))
                w->CloseImmediate();
        BaseComponent::ReleaseDisposed();
    }
    // The SDK's answers arrive as messages of later engine frames.
    void sdkAnswers() {
        // The login is answered first and the user record after it, so the frames must cover both
        // answers before the UI runs on.
        runFrames(3);
        runUi(0.05f);
    }
    static std::string tip(const char* key) { return GameStrings::Get(key); }
    static Qs::SocialManager& social() { return *Qs::SocialManager::Instance(); }
    // Cash is in yuan, while 100000 points are worth 1 yuan: 20000 points add 0.20.
    static void setBalance(float cash, int points) {
        PlayerCashPoint::inst().set_cash(cash);
        PlayerCashPoint::inst().set_amount(points);
    }
};

TEST_F(HongbaoTixian2WinTest, ThePickerShowsAtMostFourTiersAndSelectsTheFirstNotPaidOut) {
    struct Case {
        const char* name;
        std::vector<TixianConfigActivity> tiers;
        std::vector<std::string> titles;
        int selected;
    };
    // Titles stop at four and so does the search for a selection: in the fourth case the only tier
    // not paid out is the fifth, which is not shown, so the index is -1.
    const Case cases[] = {
        {"five from the server: the first four", tixianServerTiers(), {"0.3元", "0.5元", "30元", "50元"}, 0},
        {"the goal tier paid out", {tixianTier(1, 0.3f, true), tixianTier(2, 0.5f), tixianTier(3, 30.0f)},
         {"0.3元", "0.5元", "30元"}, 1},
        {"all paid out: none selected", {tixianTier(2, 0.5f, true), tixianTier(3, 30.0f, true)}, {"0.5元", "30元"}, -1},
        {"the fifth is not paid out but not shown",
         {tixianTier(2, 1, true), tixianTier(2, 2, true), tixianTier(2, 3, true), tixianTier(2, 4, true),
          tixianTier(2, 5)},
         {"1元", "2元", "3元", "4元"}, -1},
        {"no tiers", {}, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HongbaoData::tixianConfigs = c.tiers;
        HongbaoTixian2Win* w = open();
        ASSERT_NE(w->jine, nullptr);
        ASSERT_NE(w->jine->amountList, nullptr);
        EXPECT_EQ(w->jine->amountList->numItems(), static_cast<int>(c.titles.size()));
        std::vector<std::string> titles;
        for (uikit::UiButton* b : w->jine->items)
            titles.push_back(b->text());
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(w->jine->selectedIndex(), c.selected);
        // With -1 no index matches, so the loop then demands that no button is lit. The buttons
        // follow the order of the tiers, which lets i address both.
        for (int i = 0; i < static_cast<int>(w->jine->items.size()); ++i) {
            EXPECT_EQ(w->jine->items[static_cast<size_t>(i)]->selected(), i == c.selected) << i;
            EXPECT_EQ(w->jine->items[static_cast<size_t>(i)]->grayed(), c.tiers[static_cast<size_t>(i)].isComplete)
                << i << ": a paid-out tier looks grayed";
        }
        w->CloseImmediate();
        BaseComponent::ReleaseDisposed();
    }
}

TEST_F(HongbaoTixian2WinTest, TheGoalTierIsWideAndMarkedWithTheGoalTank) {
    HongbaoTixian2Win* w = open();
    // A reference, so the checks after Refresh read the buttons the picker holds then.
    const auto& items = w->jine->items;
    ASSERT_EQ(items.size(), 4u);
    const float listWidth = w->jine->amountList->width();
    const float gap = w->jine->amountList->columnGap();
    ASSERT_GT(gap, 0.0f);
    // Three equal columns with two gaps give the goal tier's width; the others split what is left,
    // each giving up one gap. A list 580 wide with gaps of 20 gives 540 / 3 = 180 and 400 / 3 - 20
    // = 113.3, and 180 + 3 * 133.3 is 580 again.
    const float wide = (listWidth - 2 * gap) / 3;
    const float other = (listWidth - wide) / 3 - gap;
    EXPECT_FLOAT_EQ(items[0]->width(), wide);
    for (size_t i = 1; i < items.size(); ++i)
        EXPECT_FLOAT_EQ(items[i]->width(), other) << i;
    // The row fills the list exactly.
    EXPECT_NEAR(items[3]->x() + items[3]->width(), listWidth, 0.5f);
    // Each button has a mark, so the unused ones must be hidden and empty rather than absent.
    for (size_t i = 0; i < items.size(); ++i) {
        uikit::UiObject* mark = items[i]->as<uikit::UiComponent>()->getChild("mark");
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->visible(), i == 0) << i;
        EXPECT_EQ(mark->text(), i == 0 ? "5级坦克" : "") << i;
    }
    useLanguage("en");
    // Refresh writes the texts in the language now set, so no new window is needed: the price form
    // changes from 0.5元 to ¥0.5.
    w->jine->Refresh(HongbaoData::tixianConfigs);
    EXPECT_EQ(items[0]->as<uikit::UiComponent>()->getChild("mark")->text(), "Tank 5");
    EXPECT_EQ(w->jine->items[1]->text(), "¥0.5");
}

TEST_F(HongbaoTixian2WinTest, ButtonWidthsForEachCount) {
    struct Case {
        int count;
        float goal;
        float other;
    };
    // A list 560 wide with gaps of 20: a third of what the gaps leave for the goal tier; with
    // four tiers the other three share the rest.
    const Case cases[] = {{1, 520.0f / 3, 520.0f / 3}, {3, 520.0f / 3, 520.0f / 3},
                          {4, 520.0f / 3, (560.0f - 520.0f / 3) / 3 - 20}, {5, 520.0f / 3, (560.0f - 520.0f / 3) / 4 - 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // Asked without a window. A single tier stays at 173.3 and leaves the row partly empty;
        // five give 386.7 / 4 - 20 = 76.7 for each of the other four.
        const HongbaoTixian2_Jine::Widths w = HongbaoTixian2_Jine::WidthsFor(c.count, 560.0f, 20.0f);
        EXPECT_FLOAT_EQ(w.goal, c.goal);
        EXPECT_FLOAT_EQ(w.other, c.other);
    }
}

TEST_F(HongbaoTixian2WinTest, APaidOutTierIsRefusedAndAnotherIsSelectedAlone) {
    HongbaoData::tixianConfigs = {tixianTier(1, 0.3f, true), tixianTier(2, 0.5f), tixianTier(3, 30.0f)};
    HongbaoTixian2Win* w = open();
    ASSERT_EQ(w->jine->selectedIndex(), 1);

    // The refused tap must leave the old selection and its highlight in place.
    tapOn(*w->jine->items[0]);
    EXPECT_EQ(tips(), std::vector<std::string>{"已不可再提现"});
    EXPECT_EQ(w->jine->selectedIndex(), 1);
    EXPECT_FALSE(w->jine->items[0]->selected());
    EXPECT_TRUE(w->jine->items[1]->selected());
    clearTips();

    tapOn(*w->jine->items[2]);
    EXPECT_TRUE(tips().empty());
    EXPECT_EQ(w->jine->selectedIndex(), 2);
    const std::vector<bool> lit{w->jine->items[0]->selected(), w->jine->items[1]->selected(),
                                w->jine->items[2]->selected()};
    EXPECT_EQ(lit, (std::vector<bool>{false, false, true}));
}

TEST_F(HongbaoTixian2WinTest, TheWithdrawalTapChecksTheSelectedTierBeforeAnyPayout) {
    const std::string payout = tip("errNetworkInvalid"); // the payout was asked for
    struct Case {
        const char* name;
        std::vector<TixianConfigActivity> tiers;
        int unlockTankId;
        float cash;
        int points;
        std::string expected;
    };
    // The server tier of 0.3 is met by 0.1 cash plus 20000 points, worth 0.2, while 0.29 falls
    // short. The cash tier of 30 is refused at 30.0 plus 0.4, so the balance alone does not open
    // it. With every tier paid out none is selected, which gives the same answer as an empty list.
    const Case cases[] = {
        {"type 0 is never paid", {tixianTier(0, 0.3f)}, 5, 100.0f, 0, "不可提现"},
        {"a negative type neither", {tixianTier(-1, 0.3f)}, 5, 100.0f, 0, "不可提现"},
        {"goal tier before the fifth tank", {tixianTier(1, 0.3f)}, 4, 100.0f, 0, "未达成目标"},
        {"goal tier with the fifth tank, no balance", {tixianTier(1, 0.3f)}, 5, 0.0f, 0, payout},
        {"goal tier with a later tank", {tixianTier(1, 0.3f)}, 9, 0.0f, 0, payout},
        {"server tier above the balance", {tixianTier(2, 0.3f)}, 1, 0.29f, 0, "余额不足"},
        {"server tier at the balance", {tixianTier(2, 0.3f)}, 1, 0.3f, 0, payout},
        {"server tier met by cash and points", {tixianTier(2, 0.3f)}, 1, 0.1f, 20000, payout},
        {"cash tier out of reach without a server limit", {tixianTier(3, 30.0f)}, 1, 30.0f, 40000, "余额不足"},
        {"no tier known", {}, 5, 100.0f, 0, "不可提现"},
        {"every tier paid out", {tixianTier(2, 0.3f, true)}, 5, 100.0f, 0, "不可提现"},
    };
    // With a record stored the login cannot come between the tap and the checks.
    WechatUserRecord::Set(kTixianRecord);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HongbaoData::tixianConfigs = c.tiers;
        PlayerData::me().unlockTankId = c.unlockTankId;
        setBalance(c.cash, c.points);
        HongbaoTixian2Win* w = open();
        ASSERT_NE(w->btnTixian, nullptr);
        tapOn(*w->btnTixian);
        EXPECT_EQ(tips(), std::vector<std::string>{c.expected});
        // The flag must be down after a payout that failed too, or the window could no longer be
        // closed.
        EXPECT_FALSE(w->isTixianDoing);
        EXPECT_FALSE(social().HasPendingLogin()) << "a stored record needs no login";
        clearTips();
        w->CloseImmediate();
        BaseComponent::ReleaseDisposed();
    }
}

TEST_F(HongbaoTixian2WinTest, WithoutAStoredRecordTheTapLogsInFirst) {
    const std::string payout = tip("errNetworkInvalid");
    struct Case {
        const char* name;
        bool login;
        bool userInfoResult;
        std::string userInfo;
        std::string record;              // stored afterwards
        std::vector<std::string> tipsAfter;
    };
    const Case cases[] = {
        {"login and record: stored, then the payout", true, true, kTixianRecord, kTixianRecord, {payout}},
        {"login refused", false, true, kTixianRecord, "", {"微信登录后才可提现哦"}},
        {"record not fetched", true, false, kTixianRecord, "", {"微信登录后才可提现哦"}},
        {"empty record", true, true, "", "", {"微信登录后才可提现哦"}},
    };
    // The balance of 1.0 covers the 0.5 tier, so the login is the only thing left that can hold up
    // the payout.
    HongbaoData::tixianConfigs = {tixianTier(2, 0.5f)};
    setBalance(1.0f, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case stores a record, which would let the later ones skip the login.
        WechatUserRecord::Delete();
        Qs::DesktopSdk::Config config = Qs::DesktopSdk::config();
        config.login = c.login;
        config.userInfoResult = c.userInfoResult;
        config.userInfo = c.userInfo;
        Qs::DesktopSdk::Configure(config);
        HongbaoTixian2Win* w = open();
        tapOn(*w->btnTixian);
        EXPECT_TRUE(social().HasPendingLogin());
        EXPECT_TRUE(tips().empty()) << "nothing happens before the SDK answers";
        tapOn(*w->btnTixian); // a second tap while the login runs starts nothing more
        sdkAnswers();
        EXPECT_FALSE(social().HasPendingLogin());
        EXPECT_FALSE(social().HasPendingUserInfo());
        EXPECT_EQ(WechatUserRecord::Get(), c.record);
        // Exactly one entry: had the second tap started another login, its answer could add a
        // second tip.
        EXPECT_EQ(tips(), c.tipsAfter);
        EXPECT_FALSE(engine().prefs().hasKey("TANKORB_wechat_userinfo")) << "never in the preferences";
        // The closing quote in the search text ties the match to the end of the token value as it
        // stands in the record's JSON.
        for (const std::string& line : logLines())
            EXPECT_EQ(line.find("t1\""), std::string::npos) << "the token in the log: " << line;
        clearTips();
        w->CloseImmediate();
        BaseComponent::ReleaseDisposed();
    }
}

TEST_F(HongbaoTixian2WinTest, AStoredRecordSkipsTheLoginAndRemovingItBringsItBack) {
    HongbaoData::tixianConfigs = {tixianTier(2, 0.5f)};
    setBalance(1.0f, 0);
    WechatUserRecord::Set(kTixianRecord);
    HongbaoTixian2Win* w = open();
    tapOn(*w->btnTixian);
    EXPECT_FALSE(social().HasPendingLogin());
    EXPECT_EQ(tips(), std::vector<std::string>{tip("errNetworkInvalid")}) << "straight to the payout";
    EXPECT_EQ(w->userinfo, kTixianRecord);
    clearTips();

    // The window stays open, so this shows that the record is looked up at each tap and not only
    // when the window opens.
    WechatUserRecord::Delete();
    tapOn(*w->btnTixian);
    EXPECT_TRUE(social().HasPendingLogin());
    EXPECT_TRUE(tips().empty());
}

TEST_F(HongbaoTixian2WinTest, ARecordThatCannotPayIsDroppedAndTheNextTapLogsIn) {
    HongbaoData::tixianConfigs = {tixianTier(2, 0.5f)};
    setBalance(1.0f, 0);
    // Text that is not JSON, no token, no openid, and an openid that is a number: each one fails
    // at the tap, not when it is stored.
    for (const char* bad : {"not json {", R"({"openid":"o1"})", R"({"accesstoken":"t9"})", R"({"openid":5})"}) {
        SCOPED_TRACE(bad);
        WechatUserRecord::Set(bad);
        HongbaoTixian2Win* w = open();
        tapOn(*w->btnTixian);
        EXPECT_EQ(tips(), std::vector<std::string>{tip("errNeedWechatLogin")});
        // Dropping the record is what sends the next tap to the login; a kept one would fail the
        // same way again.
        EXPECT_EQ(WechatUserRecord::Get(), "");
        EXPECT_FALSE(w->isTixianDoing);
        clearTips();
        tapOn(*w->btnTixian);
        EXPECT_TRUE(social().HasPendingLogin());
        // Lets the login finish, so none is pending when the window closes. The good record it
        // stores is replaced by the next bad one.
        sdkAnswers();
        clearTips();
        w->CloseImmediate();
        BaseComponent::ReleaseDisposed();
    }
}

TEST_F(HongbaoTixian2WinTest, TheWindowDoesNotCloseWhileAPayoutRuns) {
    struct Case {
        const char* name;
        bool doing;
        bool closes;
        std::vector<std::string> tipsAfter;
    };
    const Case cases[] = {
        {"a payout runs", true, false, {"正在提现，请稍候"}},
        {"nothing runs", false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<bool> closed;
        HongbaoTixian2Win* w = open([&closed](bool v) { closed.push_back(v); });
        // Set by hand, because without a network time no payout stays running long enough to tap
        // against it.
        w->isTixianDoing = c.doing;
        uikit::UiObject* back = w->GetChild("btnBack");
        ASSERT_NE(back, nullptr);
        tapOn(*back);
        runUi(0.1f);
        EXPECT_EQ(tips(), c.tipsAfter);
        // The window may be gone by now, so only its pointer is handed to IsAlive and nothing is
        // read through it.
        EXPECT_EQ(BaseWindow::IsAlive(w), !c.closes);
        // The callback comes once, with true, and only for a real close.
        EXPECT_EQ(closed, c.closes ? std::vector<bool>{true} : std::vector<bool>{});
        if (!c.closes) {
            w->isTixianDoing = false;
            tapOn(*back);
            runUi(0.1f);
            EXPECT_FALSE(BaseWindow::IsAlive(w)) << "closes once the payout is over";
            EXPECT_EQ(closed, std::vector<bool>{true});
        }
        clearTips();
    }
}

TEST_F(HongbaoTixian2WinTest, TheInfosShowTheUserAndTheBalanceInBothLanguages) {
    setBalance(1.5f, 20000);
    struct Case {
        const char* lang;
        const char* userId;
        const char* cash;
        const char* points;
        const char* total;
    };
    const Case cases[] = {
        {"cn", "用户ID：u1", "现金：1.50元", "金砖：20000（约0.20元）", "合计：1.70元"},
        {"en", "User ID: u1", "Cash: ¥1.50", "Gold bricks: 20000 (about ¥0.20)", "Total: ¥1.70"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        // Set before open(), so the window fills its texts in this language.
        useLanguage(c.lang);
        HongbaoTixian2Win* w = open();
        EXPECT_EQ(w->GetChild("infos/userId")->text(), c.userId);
        EXPECT_EQ(w->GetChild("infos/cash")->text(), c.cash);
        EXPECT_EQ(w->GetChild("infos/cashPoint")->text(), c.points);
        EXPECT_EQ(w->GetChild("infos/total")->text(), c.total);
        w->CloseImmediate();
        BaseComponent::ReleaseDisposed();
    }
}

TEST_F(HongbaoTixian2WinTest, TheHelpLinkShowsOnlyWithAHelpPage) {
    for (const char* url : {"", "http://help.test/tx/txsm.html?appid=a1"}) {
        SCOPED_TRACE(url);
        HongbaoData::descUrl = url;
        HongbaoTixian2Win* w = open();
        auto* suggDesc = w->GetChild("sugg_desc")->as<uikit::UiComponent>();
        ASSERT_NE(suggDesc, nullptr);
        // Page 0 goes with a shown button and page 1 with a hidden one, so the controller and the
        // visible result are checked against each other.
        EXPECT_EQ(suggDesc->getController("noDesc")->selectedIndex(), *url ? 0 : 1);
        EXPECT_EQ(w->GetChild("sugg_desc/btnDesc")->shown(), *url != '\0');
        w->CloseImmediate();
        BaseComponent::ReleaseDisposed();
    }
}

TEST_F(HongbaoTixian2WinTest, TheShowHookOpensTheWindow) {
    // The hook starts out unset; installing it is what connects HongbaoData to this window, and
    // the ASSERT guards the call that follows.
    EXPECT_FALSE(HongbaoData::showTixianWin);
    HongbaoTixianWin::InstallShowHook();
    ASSERT_TRUE(HongbaoData::showTixianWin);
    std::vector<bool> closed;
    HongbaoData::showTixianWin([&closed](bool v) { closed.push_back(v); });
    runUi(0.1f);
    // The call through the hook gives the test no pointer, so the window is looked for among the
    // open ones.
    HongbaoTixian2Win* w = nullptr;
    for (BaseWindow* open : BaseWindow::OpenWindows())
        if (auto* t = dynamic_cast<HongbaoTixian2Win*>(open))
            w = t;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(layerCount("TopTop"), 1);
    tapOn(*w->GetChild("btnBack"));
    EXPECT_EQ(closed, std::vector<bool>{true});
}

TEST_F(HongbaoTixian2WinTest, TheOverseasBalanceWindowOnlySaysThirtyDollarsAreNeeded) {
    useLanguage("en");
    HwHongbao_TixianWin::InstallShowHook();
    // Cash is shown with two decimals and a size tag around the currency. Both amounts are below
    // 30, so both get the same refusal.
    for (auto [cash, shown] : {std::pair{0.0f, "0.00[size=35]USD[/size]"}, std::pair{28.04f, "28.04[size=35]USD[/size]"}}) {
        SCOPED_TRACE(shown);
        setBalance(cash, 0);
        HongbaoData::showHwTixianWin();
        runUi(0.1f);
        HwHongbao_TixianWin* w = nullptr;
        for (BaseWindow* open : BaseWindow::OpenWindows())
            if (auto* t = dynamic_cast<HwHongbao_TixianWin*>(open))
                w = t;
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->GetChild("amount")->text(), shown);
        tapOn(*w->GetChild("btnCashOut"));
        EXPECT_EQ(tips(), std::vector<std::string>{"Must reach 30 USD!"});
        clearTips();
        tapOn(*w->GetChild("btnClose"));
        // The frames give the window time to go before the next pass opens another and searches
        // for it by type.
        runUi(0.1f);
        EXPECT_FALSE(BaseWindow::IsAlive(w));
    }
}

} // namespace
} // namespace Tankorb

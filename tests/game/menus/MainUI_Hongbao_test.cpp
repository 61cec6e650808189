// The main screen's cash layer: the red-packet switch read once the network time is known (and
// the screen swapping to its cash buttons, the newcomer packet, the tutorial asked again), which
// cash button shows on which edition, the balance button's hints, and the cash start group's
// daily endless limit with its video.
#include "game/menus/MainUI__Hongbao.h"

#include "game/ads/AdNames.h"
#include "game/battle/BattleCtrl.h"
#include "game/cash/HongbaoData.h"
#include "game/cash/HongbaoInitWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/cash/PlayerCashTask.h"
#include "game/core/GameCtrl.h"
#include "game/core/GameSettings.h"
#include "game/core/TankorbUI.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/menus/MainUI.h"
#include "game/menus/MainUI_BtnCashPoint.h"
#include "game/menus/MainUI_BtnStartGame.h"
#include "game/menus/MainUI_BtnStartGameCashPoint.h"
#include "game/player/PlayerModeEndless.h"
#include "game/sdk/DesktopSdk.h"
#include "game/store/GameData.h"
#include "game/tutorial/PlayerGuide.h"
#include "support/CashWindowFixture.h"
#include "support/EventRecorder.h"
#include "support/TutorialState.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

// Checks how the main screen changes once the cash layer is on. SetUp leaves the layer off, the
// network time unknown and the endless tutorial step open; a test then sets up the SDK with
// sdkSwitch(), opens the screen and lets time run before it reads the buttons. The switch test
// turns the layer on through networkTimeArrives(), while the others set isEnabled themselves. That
// flag and the edition flag are static, so they must be set before openMain(), and the screen has
// to go before the fixture is torn down.
class MainUIHongbaoTest : public testsupport::CashWindowFixture {
protected:
    void SetUp() override {
        CashWindowFixture::SetUp();
        passTutorialButTheEndlessStep();
        PlayerCashPoint::isEnabled = false;
        GameCtrl::hasDetectDateTime = false;
        // Nothing answers there: every request fails at once.
        GameSettings::current().cashServerProduction = "http://127.0.0.1:9";
        // Starting a run would otherwise build a battle screen; the empty function lets the
        // endless test see the start without one.
        TankorbUI::createBattleScreen = [](int) {};
    }
    void TearDown() override {
        // The screen is destroyed while the fixture it was built on still stands.
        screen.reset();
        CashWindowFixture::TearDown();
    }
    // A player past every step but the endless one, which waits for the cash layer.
    static void passTutorialButTheEndlessStep() {
        testsupport::PassTutorial();
        // One step is reopened after all were passed, and Reset follows so that the guide does not
        // go on with what it held before the change.
        GameData::SetBool(PlayerGuide::KeyOf(PlayerGuide::GUIDE_MAIN_START_ENDLESS_GAME), false);
        PlayerGuide::Reset();
    }
    MainUI& openMain() {
        // The old screen is destroyed first. Assigning the new one directly would build it while
        // the old one still existed, and MainUI keeps a single inst().
        screen.reset();
        screen = std::make_unique<MainUI>();
        return *screen;
    }
    // Leaving out ready means that no video is available. A video that is shown counts as watched
    // after kVideoSeconds, so a test has to play at least that long.
    void sdkSwitch(const std::string& value, std::vector<std::string> ready = {}) {
        Qs::DesktopSdk::Config config;
        config.redPacketSwitch = value;
        config.adsReady = std::move(ready);
        config.videoWatched = true;
        config.videoDelay = kVideoSeconds;
        Qs::DesktopSdk::Configure(config);
    }
    [[nodiscard]] uikit::UiObject* child(std::string_view path) const {
        return BaseComponent::GetChild(screen->mainView, path);
    }
    void networkTimeArrives() {
        // The flag is set before the event goes out, so a listener that checks it during the
        // dispatch already finds the time known.
        GameCtrl::hasDetectDateTime = true;
        EventManager::GetInstance().DispatchEvent(GameEvents::HAVE_DETECT_DATETIME);
        play(0.2f);
    }
    std::unique_ptr<MainUI> screen;
};

TEST_F(MainUIHongbaoTest, TheSwitchIsReadOnceTheNetworkTimeIsKnown) {
    struct Case {
        const char* value;
        bool on;
    };
    // Among the numbers, 1 and 2 turn the layer on while 0 and -1 do not; a word such as "on" is
    // not taken as a yes.
    for (const Case& c : {Case{"1", true}, Case{"2", true}, Case{"0", false}, Case{"", false},
                          Case{"on", false}, Case{"-1", false}}) {
        SCOPED_TRACE(std::string("switch \"") + c.value + "\"");
        // Every case needs a fresh start, since the switch, the cash and the tutorial step live
        // outside the screen and would carry over from the case before.
        HongbaoData::Reset();
        HongbaoData::Init();
        passTutorialButTheEndlessStep();
        PlayerCashPoint::isEnabled = false;
        GameCtrl::hasDetectDateTime = false;
        PlayerCashPoint::inst().set_cash(0.0f);
        sdkSwitch(c.value);
        // Listening begins before the screen opens, so an off value must lead to no GUIDE_NEXT at
        // all, not even while the screen is being built.
        testsupport::EventRecorder guide({GameEvents::GUIDE_NEXT});
        openMain();
        // Time passes on purpose with the SDK's answer already set: waiting alone must not make
        // the screen read the switch.
        play(1.5f);
        EXPECT_FALSE(MainUI__Hongbao::gotSwitch()) << "waits for the network time";
        EXPECT_TRUE(child("btnStartGame")->visible());
        networkTimeArrives();
        EXPECT_TRUE(MainUI__Hongbao::gotSwitch());
        EXPECT_EQ(PlayerCashPoint::isEnabled, c.on);
        EXPECT_EQ(child("btnStartGameCashPoint")->visible(), c.on);
        EXPECT_EQ(child("btnStartGame")->visible(), !c.on);
        EXPECT_EQ(open<HongbaoInitWin>().size(), c.on ? 1u : 0u) << "the newcomer packet";
        EXPECT_EQ(!guide.events.empty(), c.on) << "the tutorial is asked for its endless step";
        if (c.on) {
            // The configuration request failed: the built-in tiers, so the balance button shows.
            EXPECT_EQ(HongbaoData::tixianConfigs.size(), 3u);
            play(1.1f);
            EXPECT_TRUE(child("btnsRightTop/CashPoint")->visible());
        }
        // The newcomer packet is a window of its own and would be counted in the next case if it
        // stayed open.
        BaseWindow::DisposeAll();
        screen.reset();
        play(0.1f);
    }
}

TEST_F(MainUIHongbaoTest, EachEditionShowsItsOwnCashButtons) {
    struct Case {
        const char* name;
        bool overseas;
        float cash;
        bool ling, cashPoint, hwTask, hwBalance, hwEarn;
    };
    // Each row gives the edition, the cash held and the buttons expected. At 28.04 the home
    // edition loses btnHongbao and its tip but keeps CashPoint; the overseas edition loses the
    // task and balance buttons but keeps btnHwHowToEarn.
    const Case cases[] = {
        {"home edition", false, 2.0f, true, true, false, false, false},
        {"home edition at the cap", false, 28.04f, false, true, false, false, false},
        {"overseas edition", true, 2.0f, false, false, true, true, true},
        {"overseas edition at the cap", true, 28.04f, false, false, false, false, true},
    };
    PlayerCashPoint::isEnabled = true;
    // The tiers are put in place locally, so the buttons can be checked without going through the
    // switch and the network time.
    HongbaoData::sendTixianConfigLocal({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameCtrl::isOverSeaVersion = c.overseas;
        PlayerCashPoint::inst().set_amount(0);
        PlayerCashPoint::inst().set_cash(c.cash);
        openMain();
        play(1.1f);
        EXPECT_EQ(child("btnsRightTop/btnHongbao")->visible(), c.ling);
        EXPECT_EQ(child("btnsRightTop/btnHongbaoTip")->visible(), c.ling);
        EXPECT_EQ(child("btnsRightTop/CashPoint")->visible(), c.cashPoint);
        EXPECT_EQ(child("btnsRightTop/btnHwHongbaoTask")->visible(), c.hwTask);
        EXPECT_EQ(child("btnsRightTop/btnHwHongbaoBalance")->visible(), c.hwBalance);
        EXPECT_EQ(child("btnsLeftTop/btnHwHowToEarn")->visible(), c.hwEarn);
        if (c.hwBalance)
            EXPECT_EQ(child("btnsRightTop/btnHwHongbaoBalance/title")->text(), "2.00");
        BaseWindow::DisposeAll();
        screen.reset();
    }
    // The edition flag is static and outlives this test, so it is set back for the tests that
    // follow.
    GameCtrl::isOverSeaVersion = false;
}

TEST_F(MainUIHongbaoTest, TheBalanceButtonHintsAtWhatIsMissingForAMinute) {
    PlayerCashPoint::isEnabled = true;
    TixianConfigActivity t;
    t.type = 3;
    // With one tier only, the missing sum can be measured against nothing but 35: 35 - 31.2 is
    // 3.8, which the hint shows as 4.
    t.amount = 35.0f;
    HongbaoData::tixianConfigs = {t};
    PlayerCashPoint& cp = PlayerCashPoint::inst();
    cp.set_maxBalance(4000);
    cp.set_cash(2.0f);
    openMain();
    play(1.1f);
    EXPECT_EQ(child("btnsRightTop/CashPoint/amount")->text(), "2.00元");
    EXPECT_TRUE(child("btnsRightTop/CashPoint/tipGold")->visible()) << "below 5 yuan";
    EXPECT_FALSE(child("btnsRightTop/CashPoint/tip")->visible());
    // The cash changes while the screen is open, so the button has to notice it by itself and swap
    // the gold hint for the one with the missing sum.
    cp.set_cash(31.2f);
    play(1.1f);
    EXPECT_FALSE(child("btnsRightTop/CashPoint/tipGold")->visible());
    ASSERT_TRUE(child("btnsRightTop/CashPoint/tip")->visible());
    EXPECT_EQ(child("btnsRightTop/CashPoint/tip/title")->text(), "还差4元可提现") << "35 - 31.2, rounded up";
    // The wait is taken from the button's own constant plus a second, so the test still holds if
    // the time is changed.
    play(MainUI_BtnCashPoint::SECONDS_HIDE_TIP + 1.0f);
    EXPECT_FALSE(child("btnsRightTop/CashPoint/tip")->visible()) << "gone after a minute";
}

TEST_F(MainUIHongbaoTest, TheCashStartGroupCountsTheDaysEndlessRunsAndThenOffersAVideo) {
    PlayerCashPoint::isEnabled = true;
    // Set before the screen opens, with only the endless video ready, so the later offer can rest
    // on no other ad.
    sdkSwitch("1", {std::string(AdNames::VIDEO_ENTER_ENDLESS)});
    MainUI& ui = openMain();
    ASSERT_NE(ui.startGamesCashPoint, nullptr);
    uikit::UiObject* endless = child("btnStartGameCashPoint/btnEndless");
    play(1.1f);
    EXPECT_EQ(endless->text(), "无尽模式 6/6");
    EXPECT_TRUE(endless->enabled());
    // Uses up the whole day's allowance in the model, without opening a battle. The label counts
    // the runs left, so it goes from 6/6 towards 0/6.
    for (int i = 0; i < PlayerModeEndless::TIMES_MAX_PER_DAY; ++i)
        PlayerModeEndless::inst().DoModeStart();
    play(1.1f);
    EXPECT_EQ(endless->text(), "看视频再玩一次") << "a video is ready";
    EXPECT_TRUE(endless->enabled());
    // Once the video ends the main screen is no longer the current one, so endless is not used
    // after this click.
    endless->performClick();
    play(static_cast<float>(kVideoSeconds) + 0.2f);
    EXPECT_EQ(MainUI::inst(), nullptr) << "the watched video starts the run";
    EXPECT_EQ(BattleCtrl::mode, BattleCtrl::MODE_ENDLESS);

    sdkSwitch("1", {}); // no video
    // The used runs are kept in PlayerModeEndless, not in the screen, so a new screen still finds
    // none left. Without a video the label falls back to 0/6 and the button is disabled.
    openMain();
    play(2.5f);
    EXPECT_EQ(child("btnStartGameCashPoint/btnEndless")->text(), "无尽模式 0/6");
    EXPECT_FALSE(child("btnStartGameCashPoint/btnEndless")->enabled());
}

} // namespace
} // namespace Tankorb

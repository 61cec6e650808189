// The challenge window: the day's best, the runs left and the pause; the start button only with a
// run left and no pause, the video that skips the pause (offered only then, and only with a run
// left), the countdown refreshing every second, and a start that uses a run and loads a battle
// scene in challenge mode on any fortress.
#include "game/menus/TiaoZhanWin.h"

#include "engine/scene/SceneManager.h"
#include "engine/util/Clock.h"
#include "game/ads/AD_VideoButtion.h"
#include "game/battle/BattleCtrl.h"
#include "game/config/DataConfig.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/GameStrings.h"
#include "game/menus/MainUI.h"
#include "game/player/PlayerModeTiaoZhan.h"
#include "game/startup/GameBehaviours.h"
#include "game/ui/BaseWindow.h"
#include "support/RecordingJavaBridge.h"
#include "support/RewardUiFixture.h"
#include "support/TutorialState.h"
#include "uikit/UiController.h"

#include <chrono>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>

namespace Tankorb {
namespace {

using namespace std::chrono_literals;

class TiaoZhanWinTest : public testsupport::RewardUiFixture {
protected:
    void SetUp() override {
        RewardUiFixture::SetUp();
        RegisterGameBehaviours(); // the battle scene's
        engine().clock().setFixed(date::local_days{date::year{2026} / 3 / 14} + 10h);
        GameCtrl::isAdEnabled = false; // every video ready, watched at once
        // A player past the tutorial: the main screen's first step would cover the window.
        testsupport::PassTutorial();
    }
    TiaoZhanWin* open() {
        win = new TiaoZhanWin();
        play(0.5f);
        return win;
    }
    [[nodiscard]] int ad() const { return win->ctrlAd->selectedIndex(); }
    [[nodiscard]] bool shown(const char* child) const { return win->GetChild(child)->shown(); }
    [[nodiscard]] static std::string resetText(const std::string& left) {
        return fmt::format(fmt::runtime(GameStrings::Get("fmtTiaoZhanResetTime")), left);
    }
    // Plays until the battle scene has loaded; its name.
    std::string loadedScene() {
        for (int i = 0; i < 120 && engine().scenes().loading(); ++i)
            play(1.0f / 60.0f);
        return engine().scenes().activeSceneName();
    }

    TiaoZhanWin* win = nullptr;
};

TEST(TiaoZhanWinFormat, TheTimeLeftInHoursMinutesAndSecondsRoundedDown) {
    struct Case {
        std::chrono::milliseconds left;
        const char* text;
    };
    for (const Case& c : {Case{2h, "2:00:00"}, Case{2h - 1ms, "1:59:59"}, Case{1h + 1min + 1s, "1:01:01"},
                          Case{59s + 999ms, "0:00:59"}, Case{10h, "10:00:00"}, Case{-5s, "0:00:00"}}) {
        EXPECT_EQ(TiaoZhanWin::FormatResetTime(c.left), c.text);
    }
}

TEST_F(TiaoZhanWinTest, AFreshDayOffersTheStartButtonAndShowsTheBestOutOfTwenty) {
    PlayerModeTiaoZhan::inst().DoTiaoZhanEnd(7);
    open();
    EXPECT_EQ(win->progress->text(),
              fmt::format(fmt::runtime(GameStrings::Get("fmtTiaoZhanProgress")), 7, 20));
    EXPECT_EQ(win->times, 2);
    EXPECT_TRUE(win->btnStart->enabled());
    EXPECT_EQ(ad(), 0);
    EXPECT_TRUE(shown("btnStart"));
    EXPECT_FALSE(shown("btnPlay"));
    EXPECT_EQ(win->resetTime->text(), "");
    EXPECT_FALSE(win->GetChild("ads/ad0")->visible());
    win->CloseImmediate();

    // The next day the best is the new day's: 0.
    engine().clock().advance(24h);
    open();
    EXPECT_EQ(win->progress->text(),
              fmt::format(fmt::runtime(GameStrings::Get("fmtTiaoZhanProgress")), 0, 20));
}

TEST_F(TiaoZhanWinTest, TheStartButtonUsesARunAndLoadsAChallengeBattleInPlaceOfTheMainScreen) {
    BattleCtrl::mode = BattleCtrl::MODE_NORMAL;
    auto mainScreen = std::make_unique<MainUI>();
    ASSERT_EQ(MainUI::inst(), mainScreen.get());
    play(0.5f);
    BaseWindow::DisposeAll(); // what the main screen opened on its own (the sign-in window)
    open();
    tapOn(*win->btnStart);
    EXPECT_EQ(MainUI::inst(), nullptr) << "the main screen goes";
    EXPECT_FALSE(BaseWindow::IsAlive(win) && !win->hasDispose) << "closed at once, without the animation";
    EXPECT_EQ(BattleCtrl::mode, BattleCtrl::MODE_TIAOZHAN);
    std::chrono::milliseconds left{};
    EXPECT_EQ(PlayerModeTiaoZhan::inst().GetTimesInfo(left), 1);
    EXPECT_EQ(left, 2h) << "the pause began";
    const std::string scene = loadedScene();
    EXPECT_EQ(scene.rfind("Tankorb_Battle", 0), 0u) << scene;
    mainScreen.reset();
}

TEST_F(TiaoZhanWinTest, DuringThePauseTheVideoStartsARunAtOnceAndTheCountdownRuns) {
    PlayerModeTiaoZhan::inst().DoTiaoZhanStart();
    engine().clock().advance(1s);
    open();
    EXPECT_FALSE(win->btnStart->enabled());
    ASSERT_NE(win->ad, nullptr);
    EXPECT_EQ(ad(), 1) << "the video is the way in";
    EXPECT_TRUE(shown("btnPlay"));
    EXPECT_FALSE(shown("btnStart"));
    EXPECT_EQ(win->resetTime->text(), resetText("1:59:59"));
    // Every second the countdown moves on.
    engine().clock().advance(1s);
    play(1.0f);
    EXPECT_EQ(win->resetTime->text(), resetText("1:59:58"));
    tapOn(*win->GetChild("btnPlay"));
    EXPECT_EQ(BattleCtrl::mode, BattleCtrl::MODE_TIAOZHAN);
    std::chrono::milliseconds left{};
    EXPECT_EQ(PlayerModeTiaoZhan::inst().GetTimesInfo(left), 0) << "the video run is one of the day's runs";
    EXPECT_EQ(loadedScene().rfind("Tankorb_Battle", 0), 0u);
}

TEST_F(TiaoZhanWinTest, WhenThePauseEndsWhileOpenTheStartButtonComesBack) {
    PlayerModeTiaoZhan::inst().DoTiaoZhanStart();
    engine().clock().advance(2h - 2s);
    open();
    EXPECT_EQ(ad(), 1);
    engine().clock().advance(3s);
    play(1.1f);
    EXPECT_TRUE(win->btnStart->enabled());
    EXPECT_EQ(ad(), 0);
    EXPECT_EQ(win->resetTime->text(), "");
}

TEST_F(TiaoZhanWinTest, DuringThePauseWithoutAReadyVideoThereIsNoWayInYet) {
    auto& vm = testsupport::RecordingJavaBridge::Install();
    vm.boolAnswers["isAdReady"] = false;
    GameCtrl::isAdEnabled = true;
    PlayerModeTiaoZhan::inst().DoTiaoZhanStart();
    open();
    EXPECT_FALSE(win->btnStart->enabled());
    EXPECT_EQ(ad(), 0);
    EXPECT_FALSE(shown("btnPlay"));
    EXPECT_EQ(win->resetTime->text(), resetText("2:00:00"));
}

TEST_F(TiaoZhanWinTest, WithNoRunsLeftItSaysSoAndOffersNoVideo) {
    PlayerModeTiaoZhan::inst().DoTiaoZhanStart();
    PlayerModeTiaoZhan::inst().DoTiaoZhanStart();
    open();
    EXPECT_EQ(win->times, 0);
    EXPECT_EQ(win->ad, nullptr);
    EXPECT_EQ(ad(), 0);
    EXPECT_FALSE(shown("btnPlay"));
    EXPECT_FALSE(win->btnStart->enabled());
    EXPECT_EQ(win->resetTime->text(), GameStrings::Get("finishedChancesToday"));
    win->btnStart->performClick(); // disabled; and refused if reached anyway
    EXPECT_EQ(BattleCtrl::mode, BattleCtrl::MODE_NONE);
    EXPECT_FALSE(win->hasDispose);
    // The refreshing stopped: nothing changes the texts any more.
    win->resetTime->setText("unchanged");
    play(2.0f);
    EXPECT_EQ(win->resetTime->text(), "unchanged");
}

TEST_F(TiaoZhanWinTest, TheFortressIsDrawnFromAllFortressesLockedOnesIncluded) {
    std::set<int> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(TiaoZhanWin::PickFortressId());
    std::set<int> all;
    for (int id = 1; id <= DataConfig::LV_CHENG_COUNT(); ++id)
        all.insert(id);
    EXPECT_EQ(seen, all);
}

} // namespace
} // namespace Tankorb

// The main screen: what its building puts on screen, the return from a battle (the experience
// point, the level-up window that is waited for, the sign-in window 0.2 s later and only once a
// run), the login analytics, the start buttons (mode, fortress, endless count, the challenge's
// level gate and its once-a-second title), and the side buttons' marks.
#include "game/menus/MainUI.h"

#include "engine/util/Clock.h"
#include "game/battle/BattleCtrl.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/config/DataConfig.h"
#include "game/core/GameCtrl.h"
#include "game/core/TankorbUI.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/menus/LevelUpWin.h"
#include "game/menus/MainUI_BtnStartGame.h"
#include "game/menus/MainUI_BtnsLeftTop.h"
#include "game/menus/MainUI_BtnsRightTop.h"
#include "game/menus/MainUI_Guide.h"
#include "game/menus/MainUI_TankInShow.h"
#include "game/menus/TiaoZhanWin.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerInfos.h"
#include "game/player/PlayerLab.h"
#include "game/player/PlayerLvCheng.h"
#include "game/player/PlayerModeEndless.h"
#include "game/player/PlayerModeTiaoZhan.h"
#include "game/player/PlayerSignIn.h"
#include "game/service/ButtonNeedUserLevel.h"
#include "game/service/SignWin.h"
#include "game/service/TipFloatWin.h"
#include "game/store/GameData.h"
#include "game/tutorial/PlayerGuide.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/LayerManager.h"
#include "support/EventRecorder.h"
#include "support/RewardUiFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiPackageItem.h"
#include "uikit/UiProgressBar.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace Tankorb {
namespace {

// Opens the whole main screen against a fixed clock and records what comes out of it: windows by
// their type through the WINDOW_OPENED event, battle scenes through a replaced battle screen
// factory, analytics through the log. A test sets the player's state first and then calls open(),
// since the constructor already handles the return from a battle and the tutorial check; play()
// then carries the timers on. Statics such as BattleCtrl::modePassed, PlayerCashPoint::isEnabled
// and the shown flag of SignWin outlast a screen, so a test that reopens it has to reckon with
// what the last visit left.
class MainUITest : public testsupport::RewardUiFixture {
protected:
    void SetUp() override {
        RewardUiFixture::SetUp();
        BaseWindow::eventNameOnOpen = std::string(GameEvents::WINDOW_OPENED);
        GameCtrl::layerChildCount = [](std::string_view layer) {
            return LayerManager::getInst().childCount(layer);
        };
        EventManager::GetInstance().AddEventListener(GameEvents::WINDOW_OPENED, openedListener);
        // Dates and pauses are reckoned from this clock, and play() does not move it: a test that
        // needs a later time has to set it.
        engine().clock().setFixed(*engine::Clock::parseLocal("2026-12-20 10:00:00"));
        // The battle screen of the scene that loads: its fortress id is all these tests look at.
        TankorbUI::createBattleScreen = [this](int sceneId) { battleScenes.push_back(sceneId); };
        // The screen alone: the tutorial's steps are behind the player (its own test sets them).
        setGuidesDone({1, 14, 15, 16, 17});
    }
    void TearDown() override {
        screen.reset();
        // The listener captures this fixture, so it has to be off the shared manager before the
        // fixture goes.
        EventManager::GetInstance().RemoveEventListener(GameEvents::WINDOW_OPENED, openedListener);
        RewardUiFixture::TearDown();
    }
    MainUI& open() {
        // The old screen goes first, so that the two do not overlap. The list is emptied before
        // the new one is built, because the constructor may open the level-up window itself.
        screen.reset();
        opened.clear();
        screen = std::make_unique<MainUI>();
        return *screen;
    }
    template <typename W>
    [[nodiscard]] int openedCount() const {
        return static_cast<int>(std::count(opened.begin(), opened.end(), &typeid(W)));
    }
    [[nodiscard]] uikit::UiObject* child(std::string_view path) const {
        return BaseComponent::GetChild(screen->mainView, path);
    }
    [[nodiscard]] int loginEvents(std::string_view name) const {
        // The space after the name keeps a longer name that begins the same way from being
        // counted. The log is searched from its start, so the result is a running total.
        const std::string line = "打点" + std::string(name) + " ";
        return static_cast<int>(
            std::count_if(logLines().begin(), logLines().end(),
                          [&](const std::string& l) { return l.find(line) != std::string::npos; }));
    }
    // Exactly these tutorial steps are done.
    static void setGuidesDone(const std::vector<int>& done) {
        // Writes the whole range from 1 to GUID_COUNT, so a step missing from the list becomes
        // undone instead of keeping its old state.
        for (int id = 1; id <= PlayerGuide::GUID_COUNT; ++id)
            PlayerGuide::inst().guides[id] = std::find(done.begin(), done.end(), id) != done.end();
    }
    // The package components of the overlays on the layer "Guide", bottom to top.
    [[nodiscard]] static std::vector<std::string> guideOverlays() {
        std::vector<std::string> names;
        for (const auto& o : LayerManager::getInst().getLayer(LayerManager::Guide)->children())
            if (!o->isDisposed() && o->packageItem()) {
                const std::string& name = o->packageItem()->name;
                // Leaves out names that end in "Tip" with something in front of it: "XTip" is
                // dropped, a bare "Tip" stays.
                const bool tipPanel = name.size() > 3 && name.compare(name.size() - 3, 3, "Tip") == 0;
                if (!tipPanel)
                    names.push_back(name);
            }
        return names;
    }
    void setDay(const char* date) {
        engine().clock().setFixed(*engine::Clock::parseLocal(std::string(date) + " 10:00:00"));
    }

    std::unique_ptr<MainUI> screen;
    std::vector<int> battleScenes;
    std::vector<const std::type_info*> opened;
    EventListener openedListener =
        EventListener::Bind(this, "MainUITest.opened", [this](const std::any& sender) {
            // The sender must be held as exactly BaseWindow*, or any_cast gives null and nothing
            // is recorded. typeid on the dereferenced pointer yields the window's real class, and
            // a type_info outlives the window, so entries stay valid after it closes.
            if (const auto* w = std::any_cast<BaseWindow*>(&sender))
                opened.push_back(&typeid(**w));
        });
};

TEST_F(MainUITest, BuildingFillsThePanelTheStartButtonsAndTheStandWithThePlainStartGroup) {
    PlayerData& player = PlayerData::me();
    player.finishChapter = 11;
    player.set_level(3);
    player.SetExp(2);
    player.SetDiamond(1500);
    PlayerModeEndless::inst().set_chapterScore(27);
    MainUI& ui = open();
    ASSERT_NE(ui.mainView, nullptr);
    EXPECT_EQ(MainUI::inst(), &ui);
    // startGames points at the group in use: the plain one here, the cash one once that layer is
    // on.
    EXPECT_EQ(ui.startGames, ui.startGamesOld);
    EXPECT_TRUE(child("btnStartGame")->visible());
    EXPECT_FALSE(child("btnStartGameCashPoint")->visible());
    EXPECT_EQ(child("btnStartGame/btnStart")->text(), "第12关");
    EXPECT_EQ(child("btnStartGame/btnEndless")->text(), "无尽模式 最佳27");
    EXPECT_EQ(child("btnStartGame/btnTZ")->text(), "挑战 2/2");
    EXPECT_EQ(child("level/txt")->text(), "3");
    auto* exp = dynamic_cast<uikit::UiProgressBar*>(child("level/exp"));
    ASSERT_NE(exp, nullptr);
    EXPECT_FLOAT_EQ(exp->max(), float(DataConfig::GetLevel(3)->level_up_exp));
    EXPECT_FLOAT_EQ(exp->value(), 2.0f);
    EXPECT_EQ(child("gold_diam/diam")->text(), "1.5k");
    EXPECT_FALSE(child("level/tip")->visible()) << "the level tip belongs to the cash layer";
    for (const char* cash :
         {"btnsRightTop/btnHongbao", "btnsRightTop/CashPoint", "btnsLeftTop/btnHwHowToEarn"})
        EXPECT_FALSE(child(cash)->visible()) << cash;
    EXPECT_NE(ui.tankShow->tankModel(), nullptr) << "the tank in use stands on the stand";
    EXPECT_EQ(ui.tankShow->shownTankId, player.usingTankId());

    // No frame runs between the change and the checks: the change itself refreshes the panel, 1500
    // + 1000 giving "2.5k".
    player.AddDiamond(uint64_t(1000));
    player.SetExp(3);
    EXPECT_EQ(child("gold_diam/diam")->text(), "2.5k") << "the panel follows the player";
    EXPECT_FLOAT_EQ(exp->value(), 3.0f);
}

TEST_F(MainUITest, TheSignInWindowOpensByItselfAFifthOfASecondLaterOncePerRun) {
    open();
    EXPECT_EQ(openedCount<SignWin>(), 0);
    play(0.1f);
    EXPECT_EQ(openedCount<SignWin>(), 0) << "not before 0.2 s";
    play(0.15f);
    EXPECT_EQ(openedCount<SignWin>(), 1);
    // The window is closed and the screen rebuilt, yet the shown flag belongs to SignWin and
    // survives both.
    BaseWindow::DisposeAll();
    open();
    play(0.5f);
    EXPECT_EQ(openedCount<SignWin>(), 0) << "shown once in this run already";
}

TEST_F(MainUITest, TheSignInWindowStaysShutWhenSignedTodayOrATutorialOverlayIsUp) {
    struct Case {
        const char* name;
        bool signedToday;
        bool overlay;
    };
    for (const Case& c : {Case{"signed today", true, false}, Case{"tutorial overlay", false, true}}) {
        SCOPED_TRACE(c.name);
        // Without this the shown flag could keep the window shut by itself and hide the condition
        // under test.
        SignWin::set_showed(false);
        if (c.signedToday)
            PlayerSignIn::inst().DoSignIn();
        auto overlay = std::make_shared<uikit::UiComponent>();
        if (c.overlay)
            LayerManager::getInst().getLayer(LayerManager::Guide)->addChild(overlay);
        open();
        play(0.5f);
        EXPECT_EQ(openedCount<SignWin>(), 0);
        overlay->removeFromParent();
        // Takes back today's sign-in, so the second case is held shut by the overlay alone.
        PlayerSignIn::inst().ResetForNewPlayer();
    }
}

TEST_F(MainUITest, ComingBackFromABattleGivesTheExperiencePointOfAPassedNormalOrChallengeBattle) {
    struct Case {
        const char* name;
        int mode;
        bool passed;
        int expGained;
    };
    const Case cases[] = {{"normal, passed", BattleCtrl::MODE_NORMAL, true, 1},
                          {"challenge, passed", BattleCtrl::MODE_TIAOZHAN, true, 1},
                          {"endless, passed", BattleCtrl::MODE_ENDLESS, true, 0},
                          {"normal, lost", BattleCtrl::MODE_NORMAL, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerData::me().set_level(4);
        PlayerData::me().SetExp(0);
        BattleCtrl::mode = c.mode;
        BattleCtrl::modePassed = c.passed;
        open();
        EXPECT_EQ(PlayerData::me().exp, c.expGained);
        EXPECT_FALSE(BattleCtrl::modePassed) << "the point is given once";
        EXPECT_EQ(screen->step, MainUI::Step::Done);
        // The first visit has cleared modePassed, so this one finds no passed battle although the
        // mode is unchanged.
        open(); // the next visit gives nothing more
        EXPECT_EQ(PlayerData::me().exp, c.expGained);
    }
}

TEST_F(MainUITest, ALevelUpOpensTheLevelUpWindowAndTheRestWaitsUntilItCloses) {
    PlayerData& player = PlayerData::me();
    player.set_level(2);
    // One point short of the next level, so the single point of the passed battle tips it over.
    // Diamonds start at 0 so that the total equals the reward of level 3, the level reached.
    player.SetExp(DataConfig::GetLevel(2)->level_up_exp - 1);
    player.SetDiamond(0);
    BattleCtrl::mode = BattleCtrl::MODE_NORMAL;
    BattleCtrl::modePassed = true;
    open();
    EXPECT_EQ(player.level(), 3);
    EXPECT_EQ(player.diamond.ToString(), std::to_string(DataConfig::GetLevel(3)->reward_diamond));
    ASSERT_NE(LevelUpWin::inst, nullptr);
    EXPECT_EQ(openedCount<LevelUpWin>(), 1);
    EXPECT_EQ(screen->step, MainUI::Step::WaitingLevelUp);
    // Far longer than the 0.2 s delay, so it is the open window that holds the sign-in back and
    // not the timer.
    play(3.0f);
    EXPECT_EQ(openedCount<SignWin>(), 0) << "the sign-in waits for the level-up window";
    EXPECT_EQ(screen->guide, nullptr) << "and so does the tutorial check";

    uikit::UiObject* ok = LevelUpWin::inst->GetChild("btnOK");
    ASSERT_NE(ok, nullptr);
    // Closing the window by its button lets the screen go on at once: the step is Done and the
    // guide exists before play() is called again.
    tapOn(*ok);
    EXPECT_EQ(LevelUpWin::inst, nullptr);
    EXPECT_EQ(screen->step, MainUI::Step::Done);
    EXPECT_NE(screen->guide, nullptr);
    // The delay counts from the closing of the level-up window: nothing at 0.1 s, the sign-in by
    // 0.25 s.
    play(0.1f);
    EXPECT_EQ(openedCount<SignWin>(), 0);
    play(0.15f);
    EXPECT_EQ(openedCount<SignWin>(), 1);
}

TEST_F(MainUITest, TheLoginEventsGoOutOnDayThreeAndDaySevenOnceEach) {
    struct Visit {
        const char* day;
        int third, seventh; // events sent so far
    };
    // Days are counted from the first date: the 22nd is 2 days on and sends nothing, the 23rd is 3
    // and the 27th is 7. A repeated day sends nothing more, and neither does January 3rd, 14 days
    // on.
    const Visit visits[] = {{"2026-12-20", 0, 0}, {"2026-12-22", 0, 0}, {"2026-12-23", 1, 0},
                            {"2026-12-23", 1, 0}, {"2026-12-26", 1, 0}, {"2026-12-27", 1, 1},
                            {"2026-12-27", 1, 1}, {"2027-01-03", 1, 1}};
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.day);
        setDay(v.day);
        MainUI::CheckLoginDays();
        EXPECT_EQ(GameData::GetString(MainUI::KEY_FIRST_LOGIN_DATE), "2026-12-20");
        EXPECT_EQ(loginEvents(MainUI::KEY_3RD_LOGIN), v.third);
        EXPECT_EQ(loginEvents(MainUI::KEY_7TH_LOGIN), v.seventh);
    }
    EXPECT_TRUE(GameData::GetBool(MainUI::KEY_3RD_LOGIN));
    EXPECT_TRUE(GameData::GetBool(MainUI::KEY_7TH_LOGIN));
}

TEST_F(MainUITest, AFirstLoginDateThatDoesNotReadStartsTheCountAgain) {
    GameData::SetString(MainUI::KEY_FIRST_LOGIN_DATE, "not a date");
    setDay("2026-12-23");
    MainUI::CheckLoginDays();
    // The unreadable date gives way to the day of the visit, so the 26th is three days on from the
    // 23rd.
    EXPECT_EQ(GameData::GetString(MainUI::KEY_FIRST_LOGIN_DATE), "2026-12-23");
    setDay("2026-12-26");
    MainUI::CheckLoginDays();
    EXPECT_EQ(loginEvents(MainUI::KEY_3RD_LOGIN), 1);
}

TEST_F(MainUITest, TheStartButtonGoesToTheFortressBattleOfNormalModeAndClosesTheScreen) {
    PlayerData::me().finishChapter = 3; // a new player: no trial offer
    PlayerLvCheng& lvCheng = PlayerLvCheng::inst();
    lvCheng.set_usingId(1);
    lvCheng.set_usingId_AD(4);
    BattleCtrl::mode = BattleCtrl::MODE_ENDLESS;
    open();
    play(0.5f);
    BaseWindow::DisposeAll(); // the sign-in
    uikit::UiObject* start = child("btnStartGame/btnStart");
    // The first tap closes the screen, so the button's place is worked out beforehand.
    const glm::vec2 at = screenOf(*start, start->size() * 0.5f);
    tapOn(*start);
    EXPECT_EQ(BattleCtrl::mode, BattleCtrl::MODE_NORMAL);
    EXPECT_EQ(MainUI::inst(), nullptr);
    EXPECT_TRUE(screen->hasDispose);
    BattleCtrl::mode = BattleCtrl::MODE_NONE;
    tap(at); // a second tap reaches nothing
    EXPECT_EQ(BattleCtrl::mode, BattleCtrl::MODE_NONE);
    // The scene is asked for some time after the tap. Comparing the full list also fails if it is
    // asked for twice.
    play(1.0f);
    EXPECT_EQ(battleScenes, std::vector<int>{4}) << "the larger of the fortress and the lent one, once";
}

TEST_F(MainUITest, TheEndlessButtonCountsTheStartAndGoesToEndlessMode) {
    PlayerLvCheng::inst().set_usingId(2);
    const int before = PlayerModeEndless::inst().GetTimesLeftToday();
    open();
    child("btnStartGame/btnEndless")->performClick();
    EXPECT_EQ(BattleCtrl::mode, BattleCtrl::MODE_ENDLESS);
    EXPECT_EQ(PlayerModeEndless::inst().GetTimesLeftToday(), before - 1);
    EXPECT_EQ(MainUI::inst(), nullptr);
    play(1.0f);
    EXPECT_EQ(battleScenes, std::vector<int>{2});
}

TEST_F(MainUITest, TheChallengeButtonOpensItsWindowOnlyFromLevelFive) {
    struct Case {
        int level;
        int tips, windows;
    };
    for (const Case& c : {Case{4, 1, 0}, Case{5, 0, 1}}) {
        SCOPED_TRACE(c.level);
        PlayerData::me().set_level(c.level);
        open();
        // Long enough for the sign-in window to open, so that it is closed here and cannot slip
        // into the counts below.
        play(0.3f);
        BaseWindow::DisposeAll();
        opened.clear();
        const size_t windowsBefore = BaseWindow::OpenCount();
        child("btnStartGame/btnTZ")->performClick();
        EXPECT_EQ(openedCount<TipFloatWin>(), c.tips);
        // The level message is a window too, so both cases add one; the count by type above tells
        // which kind it was.
        EXPECT_EQ(BaseWindow::OpenCount() - windowsBefore, size_t(c.tips + c.windows));
        EXPECT_NE(MainUI::inst(), nullptr) << "the challenge window starts the run, not this button";
        BaseWindow::DisposeAll();
    }
}

TEST_F(MainUITest, TheChallengeButtonShowsThePauseOrTheRunsLeftEverySecond) {
    PlayerData::me().set_level(6);
    open();
    uikit::UiObject* tz = child("btnStartGame/btnTZ");
    EXPECT_TRUE(tz->enabled());
    EXPECT_EQ(tz->text(), "挑战 2/2");
    // One start uses one of the two runs and begins a two-hour pause. The clock stands still, so
    // the title still reads the full 2:00:00 after 1.05 s of frames.
    PlayerModeTiaoZhan::inst().DoTiaoZhanStart();
    play(1.05f);
    EXPECT_EQ(tz->text(), "2:00:00") << "the pause after the start";
    EXPECT_TRUE(tz->enabled()) << "a run is left";
    // 2:00:00 less 0:59:01 leaves 1:00:59.
    engine().clock().setFixed(engine().clock().localNow() + std::chrono::minutes(59) +
                              std::chrono::seconds(1));
    play(1.05f);
    EXPECT_EQ(tz->text(), "1:00:59");
    // Moves past the end of the pause before the second start. With no run left the title shows
    // 0/2 rather than the new pause, and the button is off.
    engine().clock().setFixed(engine().clock().localNow() + std::chrono::hours(2));
    PlayerModeTiaoZhan::inst().DoTiaoZhanStart();
    play(1.05f);
    EXPECT_FALSE(tz->enabled()) << "no runs left";
    EXPECT_EQ(tz->text(), "挑战 0/2");
}

TEST_F(MainUITest, TheChallengeTitleFormatsHoursMinutesAndSeconds) {
    using std::chrono::milliseconds;
    // Part seconds are cut, not rounded: 7199999 ms is one short of two hours and still shows
    // 1:59:59.
    EXPECT_EQ(MainUI_BtnStartGame::TiaoZhanTitle(1, milliseconds(7199999)), "1:59:59");
    EXPECT_EQ(MainUI_BtnStartGame::TiaoZhanTitle(1, milliseconds(61000)), "0:01:01");
    EXPECT_EQ(MainUI_BtnStartGame::TiaoZhanTitle(1, milliseconds(0)), "挑战 1/2");
    // A pause that has run out, at 0 or below, gives the runs left.
    EXPECT_EQ(MainUI_BtnStartGame::TiaoZhanTitle(2, milliseconds(-5)), "挑战 2/2");
}

TEST_F(MainUITest, TheSignButtonCarriesItsMarkWhileTodayIsNotSigned) {
    open();
    ButtonNeedUserLevel* sign = screen->leftBtns->btnSign;
    ASSERT_NE(sign->tipMark, nullptr);
    EXPECT_TRUE(sign->tipMark->visible());
    PlayerSignIn::inst().DoSignIn();
    play(2.5f); // the next end of "shakeSign"
    EXPECT_FALSE(sign->tipMark->visible());
}

TEST_F(MainUITest, TheLabButtonIsGatedAtLevelFiveUntilALabIsActivated) {
    PlayerData::me().set_level(2);
    open();
    play(0.3f);
    BaseWindow::DisposeAll();
    ButtonNeedUserLevel* lab = screen->rightBtns->btnLab;
    EXPECT_EQ(lab->needUserLevel, 5);
    opened.clear();
    lab->obj->performClick();
    EXPECT_EQ(openedCount<TipFloatWin>(), 1) << "below the level: the level message";
    // The event alone lifts the gate: no lab is activated here and the level is still 2.
    EventManager::GetInstance().DispatchEvent(GameEvents::LAB_ACTIVATED);
    EXPECT_EQ(lab->needUserLevel, 0);
}

TEST_F(MainUITest, ALevelUpWhileTheScreenIsUpOpensTheLevelUpWindow) {
    open();
    play(0.3f);
    BaseWindow::DisposeAll();
    opened.clear();
    PlayerData::me().set_level(PlayerData::me().level() + 1);
    EXPECT_EQ(openedCount<LevelUpWin>(), 1);
}

// open() is not used because it destroys the old screen before building the new one, and here both
// must be alive: the second constructor closes the first. Closing does not delete the object, so
// hasDispose can still be read.
TEST_F(MainUITest, ANewMainScreenClosesTheOpenOne) {
    auto first = std::make_unique<MainUI>();
    auto second = std::make_unique<MainUI>();
    EXPECT_TRUE(first->hasDispose);
    EXPECT_EQ(MainUI::inst(), second.get());
    MainUI::Close();
    EXPECT_TRUE(second->hasDispose);
    EXPECT_EQ(MainUI::inst(), nullptr);
}

TEST_F(MainUITest, TheLevelTipShowsWhileTheCashLayerIsOnBelowTheTopLevelForThirtySeconds) {
    struct Case {
        const char* name;
        bool cashLayer;
        bool topLevel;
        bool shown;
    };
    for (const Case& c : {Case{"layer off", false, false, false}, Case{"layer on", true, false, true},
                          Case{"layer on, top level", true, true, false}}) {
        SCOPED_TRACE(c.name);
        PlayerCashPoint::isEnabled = c.cashLayer;
        PlayerData::me().set_level(c.topLevel ? DataConfig::LEVEL_COUNT() : 1);
        open();
        uikit::UiObject* tip = child("level/tip");
        EXPECT_EQ(tip->visible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(tip->text(), "升级领现金");
            // 29 s and then 30.1 s in all, one check on either side of the 30 s limit.
            play(29.0f);
            EXPECT_TRUE(tip->visible());
            play(1.1f);
            EXPECT_FALSE(tip->visible()) << "hidden after 30 s";
        }
        BaseWindow::DisposeAll();
    }
}

TEST_F(MainUITest, SwitchingTheCashLayerOnShowsTheLevelTipAtOnce) {
    open();
    EXPECT_FALSE(child("level/tip")->visible());
    PlayerCashPoint::isEnabled = true;
    // Called after the flag has changed, so that the open screen takes the new value up without
    // being rebuilt.
    screen->ResetCashPointEnable();
    EXPECT_TRUE(child("level/tip")->visible());
    EXPECT_TRUE(child("btnStartGameCashPoint")->visible()) << "the cash group swaps in at once";
    EXPECT_FALSE(child("btnStartGame")->visible());
    EXPECT_EQ(screen->startGames, screen->startGamesCashPoint);
}

TEST_F(MainUITest, TheTutorialCheckShowsAStepOnlyWhenItsConditionHolds) {
    struct Case {
        const char* name;
        std::vector<int> done; // the steps done before the screen opens
        int userLevel;
        bool cashLayer;
        int shown;
        const char* overlay; // the overlay's package component on the layer "Guide"
    };
    const std::vector<int> labSteps{1, 14, 15, 16, 17};
    // Step 1 shows while nothing is done, 14 once the lab's level is reached, and 17 while the
    // cash layer is on, here at level 1 with 14 still undone. With 15 or 16 next in line the main
    // screen shows nothing, since those belong to the lab's window and tasks.
    const Case cases[] = {
        {"start game", {}, 1, false, 1, "GuideUI_Main_StartGame"},
        {"open the lab", {1}, PlayerLab::NEED_LEVEL, false, 14, "GuideUI_Main_LabOpen"},
        {"lab window shut", {1, 14}, PlayerLab::NEED_LEVEL, false, 0, nullptr},
        {"lab tasks shut", {1, 14, 15}, PlayerLab::NEED_LEVEL, false, 0, nullptr},
        {"endless, layer off", {1}, 1, false, 0, nullptr},
        {"endless, layer on", {1}, 1, true, 17, "GuideUI_Main_StartEndlessGame"},
        {"none", labSteps, PlayerLab::NEED_LEVEL, true, 0, nullptr}};
    std::vector<int> announced;
    const EventListener onShow =
        EventListener::Bind(this, "MainUITest.guideShow", [&announced](const std::any& step) {
            announced.push_back(std::any_cast<int>(step)); // the step id as an int
        });
    EventManager::GetInstance().AddEventListener(GameEvents::GUIDE_SHOW, onShow);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setGuidesDone(c.done);
        PlayerData::me().set_level(c.userLevel);
        PlayerCashPoint::isEnabled = c.cashLayer;
        BaseWindow::DisposeAll(); // a level-up window would hold the check back
        // Emptied just before open(), because the constructor already runs the check and announces
        // the step.
        announced.clear();
        open();
        EXPECT_EQ(MainUI_Guide::guideNow, c.shown);
        const std::vector<int> expected = c.shown ? std::vector<int>{c.shown} : std::vector<int>{};
        EXPECT_EQ(announced, expected);
        EXPECT_EQ(guideOverlays(), c.overlay ? std::vector<std::string>{c.overlay} : std::vector<std::string>{});
        if (c.shown) {
            EXPECT_TRUE(PlayerGuide::inst().isGuideDone(c.shown)) << "a step shown is done at once";
        }
        for (const int waiting : {15, 16, 17}) {
            // A step neither done before nor shown now has to stay undone: with {1, 14} done, for
            // example, 15, 16 and 17 all still wait.
            if (waiting != c.shown && std::find(c.done.begin(), c.done.end(), waiting) == c.done.end()) {
                EXPECT_FALSE(PlayerGuide::inst().isGuideDone(waiting)) << waiting << " is left for later";
            }
        }
    }

    // With no step done and the lab's level reached, both 1 and 14 could apply: 1 comes first, and
    // 14 follows once GUIDE_NEXT has ended it. The cash layer is off, which keeps 17 out.
    setGuidesDone({});
    PlayerCashPoint::isEnabled = false;
    PlayerData::me().set_level(PlayerLab::NEED_LEVEL);
    BaseWindow::DisposeAll();
    open();
    ASSERT_EQ(MainUI_Guide::guideNow, 1);
    announced.clear();
    testsupport::EventRecorder events({GameEvents::GUIDE_DONE});
    EventManager::GetInstance().DispatchEvent(GameEvents::GUIDE_NEXT);
    EXPECT_EQ(events.take(), std::vector<std::string>{"GUIDE_DONE"}) << "the step shown ends";
    EXPECT_EQ(announced, std::vector<int>{14}) << "and the next one is checked";
    EXPECT_EQ(MainUI_Guide::guideNow, 14);
    EXPECT_EQ(guideOverlays(), std::vector<std::string>{"GuideUI_Main_LabOpen"});
    // onShow writes into a local vector, so it has to be off the manager before the function
    // returns.
    EventManager::GetInstance().RemoveEventListener(GameEvents::GUIDE_SHOW, onShow);
}

} // namespace
} // namespace Tankorb

// The menu planner on the real main screen (the first scene, the controller's start-up, the
// screen's own components) of a player past the tutorial: which errand it picks from what the screen shows and the player
// has (the sign-in mark, a shell kind to unlock, the laboratory's work, the challenge), that it
// waits for the screen to settle, rests an errand that ended, sends the player on an endless run
// after a seeded number of levels, and what it taps in the windows of its errands.
#include "game/autoplay/MenuPlanner.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "game/core/GameCtrl.h"
#include "game/core/TankorbUI.h"
#include "game/menus/LaboratoryWin.h"
#include "game/menus/MainUI.h"
#include "game/menus/NewAmmoWin.h"
#include "game/menus/TanksWin.h"
#include "game/menus/TiaoZhanWin.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLab.h"
#include "game/player/PlayerPaoDan.h"
#include "game/player/PlayerSignIn.h"
#include "game/startup/GameBehaviours.h"
#include "game/store/GameData.h"
#include "game/tutorial/PlayerGuide.h"
#include "game/ui/BaseWindow.h"
#include "support/EngineFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

// The desktop window's first size; the headless renderer draws nothing.
class MenuPlannerScreen final : public engine::Renderer {
public:
    [[nodiscard]] std::string name() const override { return "headless 540x960"; }
    void render(engine::Scene&) override {}
    [[nodiscard]] glm::ivec2 screenSize() const override { return {540, 960}; }
};

class MenuPlannerTest : public testsupport::EngineFixture {
protected:
    MenuPlannerTest() { useSourceAssets = true; }

    void SetUp() override {
        EngineFixture::SetUp();
        GameData::SetString(GameData::OPT_LANGUAGE, "en");
        engine().setRenderer(std::make_unique<MenuPlannerScreen>());
        RegisterGameBehaviours();
        engine::PhysicsWorld::install(engine());
        GameCtrl::dateUrls = {"http://127.0.0.1:9/"}; // no time server: a closed loopback port
        // A player past the tutorial: no overlay covers the screen (following it is the screen
        // player's, tested with the whole game).
        for (int step = 1; step <= PlayerGuide::GUID_COUNT; ++step)
            PlayerGuide::inst().SetGuideDone(step);
        auto loaded = engine().scenes().loadScene("Tankorb_Main");
        ASSERT_TRUE(loaded.ok) << loaded.error;
        ASSERT_NE(MainUI::inst(), nullptr);
        runSeconds(0.5); // the sign-in window of the first main screen, which the test closes
        BaseWindow::DisposeAll();
        runFrames(2);
    }

    // The player's state is set, the windows it opened are closed and the main screen is built
    // again, as after a battle.
    void rebuildMainScreen() {
        runFrames(2);
        BaseWindow::DisposeAll();
        TankorbUI::ShowMainUI();
        runSeconds(0.5);
        BaseWindow::DisposeAll();
        runFrames(2);
    }

    static void allShellTipsGiven() {
        for (const PlayerPaoDan::Info& info : PlayerPaoDan::inst().infos)
            PlayerPaoDan::inst().DoGiveTip(info.id);
    }

    [[nodiscard]] double now() { return engine().time().unscaledTime(); }

    // Frames until the planner asks for a tap on a screen (at most `seconds`); its label, or "".
    std::string nextTap(MenuPlanner& planner, double seconds = 3.0) {
        const double until = now() + seconds;
        while (now() < until) {
            if (std::optional<MenuPlanner::Tap> tap = planner.OnScreen(now()))
                return tap->label;
            runFrames(1);
        }
        return "";
    }

    // What the planner answers about the newest open window after it settled.
    std::string answerIn(MenuPlanner& planner) {
        runSeconds(1.0);
        std::vector<BaseWindow*> open = BaseWindow::OpenWindows();
        if (open.empty())
            return "no window";
        const MenuPlanner::Answer answer = planner.InWindow(*open.back());
        switch (answer.kind) {
        case MenuPlanner::Answer::Kind::Default:
            return "default";
        case MenuPlanner::Answer::Kind::Leave:
            return "leave";
        case MenuPlanner::Answer::Kind::Tap:
            break;
        }
        return answer.name;
    }
};

MenuPlanner::Settings menuPlannerSettings() {
    MenuPlanner::Settings settings;
    settings.seed = 5;
    return settings;
}

TEST_F(MenuPlannerTest, TheFirstDueErrandIsTakenOnceTheMainScreenStandsAlone) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        const char* tap;
    };
    const Case cases[] = {
        {"not signed today: the sign button's mark", [] {}, "MainUI/btnsLeftTop/btnSign"},
        {"signed, nothing else: the next level", [] { PlayerSignIn::inst().DoSignIn(); }, "MainUI/btnStart"},
        {"a shell kind can be unlocked: the tanks window",
         [] {
             PlayerData& player = PlayerData::me();
             player.finishChapter = 60;
             player.unlockTankId = 40;
             player.AddDiamond(uint64_t{100000000});
             allShellTipsGiven();
         },
         "MainUI/show/btnSee"},
        {"from level 5 a lab to activate: the laboratory",
         [] {
             PlayerData::me().set_level(5);
             for (const PlayerPaoDan::Info& info : PlayerPaoDan::inst().infos)
                 PlayerPaoDan::inst().DoUnlock(info.id);
         },
         "MainUI/btnsRightTop/btnLab"},
        {"every lab activated: the challenge, whose runs are open",
         [] { PlayerLab::inst().ActivateId(PlayerLab::ID_ROBOT); }, "MainUI/btnTZ"},
    };
    // The cases build on each other, as one player's state grows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        rebuildMainScreen();
        MenuPlanner planner(menuPlannerSettings());
        ASSERT_TRUE(MenuPlanner::MainScreenAlone());
        // A person looks at the screen for a moment first.
        EXPECT_FALSE(planner.OnScreen(now()).has_value());
        EXPECT_EQ(nextTap(planner), c.tap);
    }
}

TEST_F(MenuPlannerTest, AnErrandThatEndedRestsForAMinuteAndWindowsStopThePlanner) {
    MenuPlanner planner(menuPlannerSettings());
    ASSERT_EQ(nextTap(planner), "MainUI/btnsLeftTop/btnSign");
    planner.Tapped("MainUI/btnsLeftTop/btnSign", now());
    EXPECT_EQ(planner.errandsStarted().at("signIn"), 1);
    // The sign-in errand went nowhere (no window opened): back on the main screen alone, the
    // planner goes on to the next level instead of tapping the sign button again at once.
    EXPECT_EQ(nextTap(planner), "MainUI/btnStart");
    runSeconds(50.0);
    EXPECT_EQ(nextTap(planner), "MainUI/btnStart") << "still resting";
    runSeconds(11.0);
    EXPECT_EQ(nextTap(planner), "MainUI/btnsLeftTop/btnSign");

    // With a window open nothing on the screens is tapped.
    new TiaoZhanWin();
    runSeconds(0.5);
    EXPECT_FALSE(MenuPlanner::MainScreenAlone());
    EXPECT_EQ(nextTap(planner, 1.5), "");
}

TEST_F(MenuPlannerTest, AnEndlessRunComesAfterTheSeededNumberOfLevels) {
    PlayerSignIn::inst().DoSignIn();
    rebuildMainScreen();
    const MenuPlanner::Settings settings = menuPlannerSettings();
    MenuPlanner planner(settings);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        int levels = 0;
        std::string tap;
        while ((tap = nextTap(planner)) == "MainUI/btnStart" && levels < 20) {
            planner.Tapped(tap, now());
            ++levels;
        }
        EXPECT_EQ(tap, "MainUI/btnEndless");
        EXPECT_GE(levels, settings.levelsBetweenEndlessMin);
        EXPECT_LE(levels, settings.levelsBetweenEndlessMax);
        planner.Tapped(tap, now());
        planner.BattleStarted(now());
    }
    EXPECT_EQ(planner.errandsStarted().at("endless"), 2);
}

TEST_F(MenuPlannerTest, InTheWindowsOfItsErrandsItTapsTheWayToTheirEnd) {
    struct Case {
        const char* name;
        std::function<void()> open;
        const char* answer;
    };
    const Case cases[] = {
        {"the challenge window: start", [] { new TiaoZhanWin(); }, "btnStart"},
        {"the tanks window with no shell to take: back", [] { new TanksWin(); }, "btnBack"},
        {"the new-shell window whose kind can be unlocked: to the tanks window",
         [] {
             PlayerData& player = PlayerData::me();
             player.finishChapter = 60;
             player.unlockTankId = 40;
             player.AddDiamond(uint64_t{100000000});
             new NewAmmoWin(PlayerPaoDan::inst().infos.at(1));
         },
         "btnGo"},
        {"the tanks window with a shell to take, on the tank tab: the shell tab",
         [] {
             GameData::SetInt(TanksWin::KEY_OPT, TanksWin::OPT_TANK);
             new TanksWin();
         },
         "tabPaoDan"},
        {"the tanks window on the shell to take: unlock",
         [] { new TanksWin(&PlayerPaoDan::inst().infos.at(MenuPlanner::UnlockableShell() - 1)); }, "btnUnlock"},
        {"the laboratory with a lab to activate: its tasks",
         [] {
             PlayerData::me().set_level(5);
             new LaboratoryWin();
         },
         "btnGetTask"},
    };
    MenuPlanner planner(menuPlannerSettings());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BaseWindow::DisposeAll();
        runFrames(2);
        c.open();
        EXPECT_EQ(answerIn(planner), c.answer);
    }
}

} // namespace
} // namespace Tankorb

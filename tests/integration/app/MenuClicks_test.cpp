// The menus played by touches, as a person plays them: the real game starts in process (the first
// scene, the application controller's start-up, the main screen with its frame driver), and every
// touch is a press and a release injected at a screen pixel through the engine's input, so it
// reaches a button only through the UI toolkit's hit test. Each button is found where it is drawn
// (its global rectangle) and touched at its centre; a touch that would land on something else
// fails the test. Covered: every window that a button opens, on the main screen or inside a
// window, opens by that touch and goes away by its close, back or OK button, leaving nothing open
// (the side buttons beside the tank stand included); the windows that open by themselves (level
// up, new ammunition, the free-trial offers) close by theirs; the level gate of the laboratory and
// the challenge refuses with its tip below level 5 and opens at it; the start buttons load the
// battle scene of their mode (the fortress in use for a normal or endless run) with the HUD and a
// chapter; the settings' language popup switches the game. Every case runs in both languages,
// whose texts differ in width, on the desktop window's first size, a tall phone and a wide window.
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle_ui/BattleUI.h"
#include "game/battle_ui/CongratulationWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/config/DataConfig.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/Languages.h"
#include "game/menus/FreeAmmoWin.h"
#include "game/menus/FreeLvChengWin.h"
#include "game/menus/LabCongratulationWin.h"
#include "game/menus/LabTaskUI.h"
#include "game/menus/LaboratoryWin.h"
#include "game/menus/LevelUpWin.h"
#include "game/menus/LvChengWin.h"
#include "game/menus/MainUI.h"
#include "game/menus/MainUI_FreeTrial.h"
#include "game/menus/NewAmmoWin.h"
#include "game/menus/TanksWin.h"
#include "game/menus/TiaoZhanWin.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLab.h"
#include "game/player/PlayerLvCheng.h"
#include "game/service/SettingWin.h"
#include "game/service/SignWin.h"
#include "game/service/TipFloatWin.h"
#include "game/startup/GameBehaviours.h"
#include "game/store/GameData.h"
#include "game/ui/BaseComponent.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/LayerManager.h"
#include "support/EngineFixture.h"
#include "support/TutorialState.h"
#include "uikit/UiButton.h"
#include "uikit/UiComponent.h"
#include "uikit/UiObject.h"
#include "uikit/UiPackageItem.h"
#include "uikit/UiRoot.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace Tankorb {
namespace {

// The level from which the laboratory and the challenge open.
constexpr int kMenuClicksGateLevel = 5;

// A language and a screen in pixels: the desktop window's first size, a tall phone and a wide
// window (the design is scaled to fit, with room to spare on one side).
struct MenuClicksParam {
    const char* lang;
    int width, height;
};

void PrintTo(const MenuClicksParam& p, std::ostream* os) {
    *os << p.lang << ' ' << p.width << 'x' << p.height;
}

// A headless picture of a chosen size: it draws nothing (as the headless renderer), and the UI
// takes its screen size from it every frame, as from a window.
class MenuClicksScreen final : public engine::Renderer {
public:
    explicit MenuClicksScreen(glm::ivec2 size) : size_(size) {}
    [[nodiscard]] std::string name() const override {
        return "headless " + std::to_string(size_.x) + "x" + std::to_string(size_.y);
    }
    void render(engine::Scene&) override {}
    [[nodiscard]] glm::ivec2 screenSize() const override { return size_; }

private:
    glm::ivec2 size_;
};

class MenuClicksTest : public testsupport::EngineFixture,
                       public ::testing::WithParamInterface<MenuClicksParam> {
protected:
    MenuClicksTest() { useSourceAssets = true; }

    void SetUp() override {
        EngineFixture::SetUp();
        GameData::SetString(GameData::OPT_LANGUAGE, GetParam().lang);
        // A player past the tutorial: its overlays would take the taps these tests make.
        testsupport::PassTutorial();
        engine().setRenderer(
            std::make_unique<MenuClicksScreen>(glm::ivec2(GetParam().width, GetParam().height)));
        RegisterGameBehaviours();
        engine::PhysicsWorld::install(engine());
        GameCtrl::dateUrls = {"http://127.0.0.1:9/"}; // no time server: a closed loopback port
        auto loaded = engine().scenes().loadScene("Tankorb_Main");
        ASSERT_TRUE(loaded.ok) << loaded.error;
        ASSERT_EQ(GameCtrl::startupError(), "");
        ASSERT_EQ(Languages::currLang(), GetParam().lang);
        ASSERT_EQ(uikit::UiRoot::inst().screenSize(), glm::ivec2(GetParam().width, GetParam().height));
        ASSERT_NE(MainUI::inst(), nullptr);
        // The sign-in window opens by itself on the first main screen of a run; it is closed the
        // way a player closes it, by its close button once that shows.
        runSeconds(0.5);
        ASSERT_EQ(openWindowNames(), std::vector<std::string>{typeid(SignWin).name()});
        runSeconds(1.5);
        clickIn("SignWinUI", "win/btnClose");
        runSeconds(0.5);
        ASSERT_TRUE(openWindowNames().empty()) << describeOpen();
    }

    // Sets the player's level; a raise opens the level-up window, which is closed by its button
    // once that shows.
    void setLevel(int level) {
        PlayerData::me().set_level(level);
        runSeconds(0.3);
        if (openWindowNames() == std::vector<std::string>{typeid(LevelUpWin).name()}) {
            runSeconds(2.0);
            clickIn("LevelUpWinUI", "win/btnOK");
            runSeconds(0.5);
        }
        ASSERT_TRUE(openWindowNames().empty()) << describeOpen();
    }

    // Frames until a battle controller has loaded a chapter (at most ten seconds of frames).
    bool battleStarted() {
        for (int i = 0; i < 600; ++i) {
            if (BattleCtrl::inst() != nullptr && BattleCtrl::inst()->chapterId() > 0)
                return true;
            runFrames(1);
        }
        return false;
    }
    // From a battle back to the main scene and its screen, the way the end of a run goes back.
    void backToTheMenus() {
        GameCtrl::GoMainScene({});
        runSeconds(1.0);
        ASSERT_EQ(engine().scenes().activeSceneName(), "Tankorb_Main");
        ASSERT_EQ(BattleCtrl::inst(), nullptr);
        ASSERT_NE(MainUI::inst(), nullptr);
        ASSERT_TRUE(openWindowNames().empty()) << describeOpen();
    }

    // The start group of the main screen that shows ("btnStartGame", "btnStartGameCashPoint");
    // fails unless exactly one shows.
    [[nodiscard]] static std::string shownStartGroup() {
        std::vector<std::string> shown;
        for (const char* group : {"btnStartGame", "btnStartGameCashPoint"})
            if (uikit::UiObject* o = BaseComponent::GetChild(openComponent("MainUI"), group);
                o && o->visible())
                shown.emplace_back(group);
        EXPECT_EQ(shown.size(), 1u) << "start groups shown";
        return shown.empty() ? std::string("btnStartGame") : shown.front();
    }

    // The screen pixel of the centre of `o` as drawn (origin bottom left).
    [[nodiscard]] static glm::vec2 centreOf(const uikit::UiObject& o) {
        return uikit::UiRoot::inst().uiToScreen(o.localToGlobal(o.size() * 0.5f));
    }
    // A press at a screen pixel, held for a frame, then released, with a frame after.
    void touch(glm::vec2 at) {
        engine().input().injectPointerDown(at.x, at.y);
        runFrames(1);
        engine().input().injectPointerUp(at.x, at.y);
        runFrames(1);
    }
    // Touches the centre of `o`; fails when the toolkit's hit test finds something else there
    // (a cover, a hidden or disabled button).
    void click(const uikit::UiObject& o, const std::string& what) {
        const glm::vec2 at = centreOf(o);
        const uikit::UiObject* hit = uikit::UiRoot::inst().hitTest(at);
        EXPECT_TRUE(hit != nullptr && hit->isDescendantOf(&o))
            << "the touch on " << what << " lands on \"" << (hit ? hit->name() : std::string("nothing"))
            << "\"" << ancestry(hit) << " at " << at.x << "," << at.y;
        touch(at);
    }
    [[nodiscard]] static std::string ancestry(const uikit::UiObject* o) {
        std::string s;
        for (; o != nullptr; o = o->parent())
            s += " < " + o->name();
        return s;
    }
    // The open object made from package component `component` ("MainUI", "TanksWinUI") on any UI
    // layer, or null.
    [[nodiscard]] static uikit::UiObject* openComponent(const std::string& component) {
        for (const char* layer : LayerManager::arr)
            for (const auto& child : LayerManager::getInst().getLayer(layer)->children())
                if (!child->isDisposed() && child->packageItem() && child->packageItem()->name == component)
                    return child.get();
        return nullptr;
    }
    // Touches the child `path` of the open component `component`.
    void clickIn(const std::string& component, const std::string& path) {
        uikit::UiObject* owner = openComponent(component);
        ASSERT_NE(owner, nullptr) << component << " is not open; open: " << describeOpen();
        uikit::UiObject* o = BaseComponent::GetChild(owner, path);
        ASSERT_NE(o, nullptr) << component << " has no " << path;
        click(*o, component + "/" + path);
    }
    // The buttons in `o` that a person sees (shown with all their parents, enabled and touchable)
    // whose centre the hit test gives to something else.
    [[nodiscard]] static std::vector<std::string> coveredButtons(const uikit::UiObject& o,
                                                                 const std::string& at) {
        std::vector<std::string> covered;
        if (!o.shown() || !o.touchable() || !o.enabled())
            return covered;
        const std::string path = at.empty() ? o.name() : at + "/" + o.name();
        if (o.as<uikit::UiButton>() != nullptr && o.size().x > 0 && o.size().y > 0) {
            const uikit::UiObject* hit = uikit::UiRoot::inst().hitTest(centreOf(o));
            if (hit == nullptr || !hit->isDescendantOf(&o))
                covered.push_back(path + " (under " + (hit ? hit->name() : std::string("nothing")) +
                                  ancestry(hit) + ")");
        }
        if (const auto* c = o.as<uikit::UiComponent>())
            for (const auto& child : c->children())
                for (std::string& p : coveredButtons(*child, path))
                    covered.push_back(std::move(p));
        return covered;
    }

    // The object on top of the UI layers (the last child of the highest layer that has one):
    // the window or screen a person touches now.
    [[nodiscard]] static uikit::UiObject* topObject() {
        for (auto layer = LayerManager::arr.rbegin(); layer != LayerManager::arr.rend(); ++layer) {
            const auto& children = LayerManager::getInst().getLayer(*layer)->children();
            for (auto child = children.rbegin(); child != children.rend(); ++child)
                if (!(*child)->isDisposed())
                    return child->get();
        }
        return nullptr;
    }

    // The classes of the open windows, oldest first.
    [[nodiscard]] static std::vector<std::string> openWindowNames() {
        std::vector<std::string> names;
        for (BaseWindow* w : BaseWindow::OpenWindows())
            names.emplace_back(typeid(*w).name());
        return names;
    }
    [[nodiscard]] static std::string describeOpen() {
        std::ostringstream out;
        for (const std::string& n : openWindowNames())
            out << n << ' ';
        for (const char* layer : LayerManager::arr)
            out << layer << ':' << LayerManager::getInst().childCount(layer) << ' ';
        return out.str();
    }
    // Objects on the layers above the screens (windows, tips, overlays).
    [[nodiscard]] static int objectsOverTheScreens() {
        int n = 0;
        for (const char* layer : LayerManager::arr)
            if (std::string_view(layer) != LayerManager::Sprite)
                n += LayerManager::getInst().childCount(layer);
        return n;
    }
};

// One step of a case: a touch on `path` of the open component `component`, then `wait` seconds
// for what it starts (an opening, a closing animation, a delayed close button).
struct MenuClicksStep {
    const char* component;
    const char* path;
    double wait;
};

// A window reached by touches from the main screen: the steps that open it, the class that must be
// the one open window then (or null: for the laboratory's task screen, which is a screen, named
// then, and for a button that opens nothing), and the steps that close it, after which nothing but the main
// screen is left. The cases run in order on one game, as one player would touch them.
struct MenuClicksWindowCase {
    const char* name;
    std::vector<MenuClicksStep> open;
    const std::type_info* window;
    const char* screenComponent; // a sprite screen that must be open instead of a window
    std::vector<MenuClicksStep> close;
    const char* shows = nullptr; // a part of the window that the opening steps bring to view
};

const std::vector<MenuClicksWindowCase>& menuClicksWindowCases() {
    static const std::vector<MenuClicksWindowCase> cases = {
        {"fortress",
         {{"MainUI", "btnsLeftTop/btnLvCheng", 0.5}},
         &typeid(LvChengWin),
         nullptr,
         {{"LvChengWinUI", "win/btnClose", 0.5}}},
        {"sign-in",
         {{"MainUI", "btnsLeftTop/btnSign", 1.5}},
         &typeid(SignWin),
         nullptr,
         {{"SignWinUI", "win/btnClose", 0.5}}},
        {"settings",
         {{"MainUI", "btnSet", 0.5}},
         &typeid(SettingWin),
         nullptr,
         {{"SettingWinUI", "win/btnClose", 0.5}}},
        {"tanks",
         {{"MainUI", "show/btnSee", 0.5}},
         &typeid(TanksWin),
         nullptr,
         {{"TanksWinUI", "win/btnBack", 0.5}}},
        {"tanks, ammunition tab",
         {{"MainUI", "show/btnSee", 0.5}, {"TanksWinUI", "win/tabPaoDan", 0.3}},
         &typeid(TanksWin),
         nullptr,
         {{"TanksWinUI", "win/btnBack", 0.5}},
         "win/paodan"},
        {"tanks, back to the tank tab",
         {{"MainUI", "show/btnSee", 0.5}, {"TanksWinUI", "win/tabTank", 0.3}},
         &typeid(TanksWin),
         nullptr,
         {{"TanksWinUI", "win/btnBack", 0.5}},
         "win/tank"},
        {"challenge",
         {{"MainUI", "btnStartGame/btnTZ", 0.5}},
         &typeid(TiaoZhanWin),
         nullptr,
         {{"TiaoZhanWinUI", "win/btnClose", 0.5}}},
        {"laboratory",
         {{"MainUI", "btnsRightTop/btnLab", 0.5}},
         &typeid(LaboratoryWin),
         nullptr,
         {{"LaboratoryWinUI", "win/btnClose", 0.5}}},
        {"lab tasks from the laboratory",
         {{"MainUI", "btnsRightTop/btnLab", 0.5}, {"LaboratoryWinUI", "win/btnGetTask", 0.5}},
         nullptr,
         "LabTaskUI",
         {{"LabTaskUI", "btnBack", 0.5}}},
        {"home (opens nothing)", {{"MainUI", "btnHome", 0.5}}, nullptr, nullptr, {}},
        // The case before chose a lab to activate: from now on the lab button opens its tasks.
        {"lab tasks straight from the lab button while an activation runs",
         {{"MainUI", "btnsRightTop/btnLab", 0.5}},
         nullptr,
         "LabTaskUI",
         {{"LabTaskUI", "btnBack", 0.5}}},
    };
    return cases;
}

TEST_P(MenuClicksTest, EveryMenuWindowOpensByItsButtonAndClosesByItsCloseButton) {
    setLevel(kMenuClicksGateLevel);
    EXPECT_EQ(coveredButtons(*openComponent("MainUI"), ""), std::vector<std::string>{})
        << "buttons covered on the main screen";
    for (const MenuClicksWindowCase& c : menuClicksWindowCases()) {
        SCOPED_TRACE(c.name);
        for (const MenuClicksStep& s : c.open) {
            clickIn(s.component, s.path);
            runSeconds(s.wait);
        }
        if (const char* shown = c.window ? c.close.front().component : c.screenComponent) {
            uikit::UiObject* top = openComponent(shown);
            ASSERT_NE(top, nullptr) << describeOpen();
            EXPECT_EQ(coveredButtons(*top, ""), std::vector<std::string>{}) << "buttons covered in " << shown;
        }
        if (c.shows) {
            uikit::UiObject* part =
                BaseComponent::GetChild(openComponent(c.close.front().component), c.shows);
            EXPECT_TRUE(part != nullptr && part->shown()) << c.shows;
        }
        if (c.window) {
            EXPECT_EQ(openWindowNames(), std::vector<std::string>{c.window->name()}) << describeOpen();
        } else {
            EXPECT_TRUE(openWindowNames().empty()) << describeOpen();
            if (c.screenComponent) {
                EXPECT_NE(openComponent(c.screenComponent), nullptr) << describeOpen();
            }
        }
        for (const MenuClicksStep& s : c.close) {
            clickIn(s.component, s.path);
            runSeconds(s.wait);
        }
        EXPECT_TRUE(openWindowNames().empty()) << describeOpen();
        EXPECT_EQ(objectsOverTheScreens(), 0) << describeOpen();
        if (c.screenComponent) {
            EXPECT_EQ(openComponent(c.screenComponent), nullptr) << describeOpen();
        }
        EXPECT_NE(openComponent("MainUI"), nullptr) << "the main screen stays under its windows";
        if (HasFailure())
            return; // the next case would start from a wrong screen
    }
}

TEST_P(MenuClicksTest, TheLevelGateRefusesWithItsTipBelowLevelFiveAndOpensAtIt) {
    struct Case {
        const char* button;
        const std::type_info* window;
        const char* closeComponent;
        const char* closeButton;
    };
    const Case cases[] = {
        {"btnStartGame/btnTZ", &typeid(TiaoZhanWin), "TiaoZhanWinUI", "win/btnClose"},
        {"btnsRightTop/btnLab", &typeid(LaboratoryWin), "LaboratoryWinUI", "win/btnClose"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        setLevel(kMenuClicksGateLevel - 1);
        clickIn("MainUI", c.button);
        runSeconds(0.3);
        EXPECT_EQ(openWindowNames(), std::vector<std::string>{typeid(TipFloatWin).name()})
            << "below the level only the tip: " << describeOpen();
        runSeconds(2.0); // the tip stays a second, then hides
        EXPECT_TRUE(openWindowNames().empty()) << describeOpen();
        EXPECT_EQ(objectsOverTheScreens(), 0) << describeOpen();

        setLevel(kMenuClicksGateLevel);
        clickIn("MainUI", c.button);
        runSeconds(0.5);
        EXPECT_EQ(openWindowNames(), std::vector<std::string>{c.window->name()}) << describeOpen();
        clickIn(c.closeComponent, c.closeButton);
        runSeconds(0.5);
        EXPECT_TRUE(openWindowNames().empty()) << describeOpen();
    }
}

TEST_P(MenuClicksTest, TheWindowsThatOpenByThemselvesCloseByTheirButtons) {
    struct Case {
        const char* name;
        std::function<void()> cause;
        const std::type_info* window;
        std::vector<MenuClicksStep> close;
        const std::type_info* then; // the window the close button opens instead, or null
        std::vector<MenuClicksStep> closeThen;
    };
    const auto ammoUnlockable = [] {
        PlayerData& player = PlayerData::me();
        player.finishChapter = 1000;
        player.unlockTankId = 1000;
        player.AddDiamond(uint64_t{1000000000}); // refreshes the level panel, which offers the kind
    };
    const Case cases[] = {
        {"level-up",
         [] { PlayerData::me().AddExp(PlayerData::me().expNextLevel()); },
         &typeid(LevelUpWin),
         {{"LevelUpWinUI", "win/btnOK", 0.5}},
         nullptr,
         {}},
        {"new ammunition, OK",
         ammoUnlockable,
         &typeid(NewAmmoWin),
         {{"NewAmmoWinUI", "win/btnOK", 0.5}},
         nullptr,
         {}},
        {"new ammunition, go to the tanks window",
         [] {
             PlayerData::me().AddDiamond(uint64_t{1}); // the next kind that can now be unlocked
         },
         &typeid(NewAmmoWin),
         {{"NewAmmoWinUI", "win/btnGo", 0.5}},
         &typeid(TanksWin),
         {{"TanksWinUI", "win/btnBack", 0.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.cause();
        runSeconds(2.5); // the level-up window shows its button two seconds after opening
        EXPECT_EQ(openWindowNames(), std::vector<std::string>{c.window->name()}) << describeOpen();
        if (uikit::UiObject* top = topObject()) {
            EXPECT_EQ(coveredButtons(*top, ""), std::vector<std::string>{}) << "buttons covered on top";
        }
        for (const MenuClicksStep& s : c.close) {
            clickIn(s.component, s.path);
            runSeconds(s.wait);
        }
        if (c.then) {
            EXPECT_EQ(openWindowNames(), std::vector<std::string>{c.then->name()}) << describeOpen();
            if (uikit::UiObject* top = topObject()) {
                EXPECT_EQ(coveredButtons(*top, ""), std::vector<std::string>{}) << "buttons covered on top";
            }
            for (const MenuClicksStep& s : c.closeThen) {
                clickIn(s.component, s.path);
                runSeconds(s.wait);
            }
        }
        EXPECT_TRUE(openWindowNames().empty()) << describeOpen();
        EXPECT_EQ(objectsOverTheScreens(), 0) << describeOpen();
        if (HasFailure())
            return;
    }
}

// A flow of touches through windows opened from inside other windows: after each touch (and its
// wait) exactly `then` is open, as window classes oldest first; `screen` names a sprite screen
// that must be open too (the laboratory's task screen).
struct MenuClicksFlowStep {
    MenuClicksStep touch;
    std::vector<const std::type_info*> then;
    const char* screen = nullptr;
};

TEST_P(MenuClicksTest, WindowsOpenedFromInsideWindowsOpenByTheirButtonsAndLeaveNothingBehind) {
    setLevel(kMenuClicksGateLevel);
    PlayerLab::inst().set_energyBottles(1000); // enough to activate any lab
    struct Case {
        const char* name;
        std::vector<MenuClicksFlowStep> steps;
    };
    const Case cases[] = {
        {"today's sign-in claimed: the congratulation, then nothing",
         {{{"MainUI", "btnsLeftTop/btnSign", 1.5}, {&typeid(SignWin)}},
          {{"SignWinUI", "win/btnGet", 0.5}, {&typeid(CongratulationWin)}},
          {{"CongratulationWinUI", "win/btnOK", 3.0}, {}}}},
        {"a lab activated: its tasks, the activation, the congratulation, then nothing",
         {{{"MainUI", "btnsRightTop/btnLab", 0.5}, {&typeid(LaboratoryWin)}},
          {{"LaboratoryWinUI", "win/btnGetTask", 0.5}, {}, "LabTaskUI"},
          {{"LabTaskUI", "head/btns/btnActivate", 3.0}, {&typeid(LabCongratulationWin)}},
          {{"CongratulationWinUI", "win/btnOK", 0.5}, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const MenuClicksFlowStep& step : c.steps) {
            SCOPED_TRACE(std::string(step.touch.component) + "/" + step.touch.path);
            clickIn(step.touch.component, step.touch.path);
            runSeconds(step.touch.wait);
            std::vector<std::string> expected;
            for (const std::type_info* t : step.then)
                expected.emplace_back(t->name());
            EXPECT_EQ(openWindowNames(), expected) << describeOpen();
            if (uikit::UiObject* top = topObject()) {
                EXPECT_EQ(coveredButtons(*top, ""), std::vector<std::string>{}) << "buttons covered on top";
            }
            if (step.screen) {
                EXPECT_NE(openComponent(step.screen), nullptr) << describeOpen();
            }
        }
        EXPECT_EQ(objectsOverTheScreens(), 0) << describeOpen();
        EXPECT_EQ(openComponent("LabTaskUI"), nullptr) << describeOpen();
        EXPECT_NE(openComponent("MainUI"), nullptr);
        if (HasFailure())
            return;
    }
}

TEST_P(MenuClicksTest, AStartButtonBeginsABattleOfItsModeWithTheHudAndAChapter) {
    struct Case {
        const char* name;
        std::vector<MenuClicksStep> touches;
        int mode;
        int fortress; // 0: any fortress (the challenge draws one from all)
        // With the cash layer on, the paths name buttons of whichever start group is shown.
        bool cashLayer = false;
    };
    const Case cases[] = {
        {"next level", {{"MainUI", "btnStartGame/btnStart", 0.0}}, BattleCtrl::MODE_NORMAL, 3},
        {"endless", {{"MainUI", "btnStartGame/btnEndless", 0.0}}, BattleCtrl::MODE_ENDLESS, 3},
        {"challenge from its window",
         {{"MainUI", "btnStartGame/btnTZ", 0.5}, {"TiaoZhanWinUI", "win/btnStart", 0.0}},
         BattleCtrl::MODE_TIAOZHAN,
         0},
        {"next level, cash layer on", {{"MainUI", "btnStart", 0.0}}, BattleCtrl::MODE_NORMAL, 3, true},
        {"endless, cash layer on", {{"MainUI", "btnEndless", 0.0}}, BattleCtrl::MODE_ENDLESS, 3, true},
    };
    setLevel(kMenuClicksGateLevel);
    PlayerLvCheng::inst().set_usingId(3);
    const int fortresses = DataConfig::LV_CHENG_COUNT();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.cashLayer) {
            // The switch turning on while the screen is up, as the red-packet switch turns it on.
            PlayerCashPoint::isEnabled = true;
            MainUI::inst()->ResetCashPointEnable();
            runSeconds(0.2);
        }
        for (const MenuClicksStep& s : c.touches) {
            clickIn(s.component, c.cashLayer ? shownStartGroup() + "/" + s.path : std::string(s.path));
            runSeconds(s.wait);
        }
        ASSERT_TRUE(battleStarted()) << "no chapter loaded; scene " << engine().scenes().activeSceneName();
        EXPECT_EQ(BattleCtrl::mode, c.mode);
        EXPECT_EQ(MainUI::inst(), nullptr);
        ASSERT_NE(BattleUI::inst(), nullptr);
        const int scene = BattleUI::inst()->sceneId();
        if (c.fortress > 0) {
            EXPECT_EQ(scene, c.fortress);
        } else {
            EXPECT_GE(scene, 1);
            EXPECT_LE(scene, fortresses);
        }
        EXPECT_EQ(engine().scenes().activeSceneName(), "Tankorb_Battle" + std::to_string(scene));
        EXPECT_NE(openComponent("BattleUI"), nullptr) << describeOpen();
        EXPECT_TRUE(openWindowNames().empty()) << describeOpen();
        // Off again before the menus come back: the main screen would greet the layer with the
        // newcomer's packet.
        PlayerCashPoint::isEnabled = false;
        backToTheMenus();
        if (HasFatalFailure())
            return;
    }
}

TEST_P(MenuClicksTest, AFreeTrialOfferBeforeANormalBattleClosesByItsButtonAndTheBattleStarts) {
    struct Case {
        const char* name;
        bool* offerFlag;
        const std::type_info* window;
        const char* component;
    };
    const Case cases[] = {
        {"ammunition", &MainUI_FreeTrial::needCheckFreeAmmo, &typeid(FreeAmmoWin), "FreeAmmoWinUI"},
        {"fortress", &MainUI_FreeTrial::needCheckFreeLvCheng, &typeid(FreeLvChengWin), "FreeLvChengWinUI"},
    };
    PlayerData::me().finishChapter = DataConfig::CHAPTER_COUNT_NEW_PLAYER + 1; // past the new player
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The offer is drawn at random on each start: start until it comes (the draws follow the
        // engine's seed), going back from every battle that began without it.
        bool offered = false;
        for (int attempt = 0; attempt < 30 && !offered; ++attempt) {
            *c.offerFlag = true;
            clickIn("MainUI", "btnStartGame/btnStart");
            runSeconds(0.5);
            offered = openWindowNames() == std::vector<std::string>{c.window->name()};
            if (!offered) {
                ASSERT_TRUE(battleStarted()) << describeOpen();
                backToTheMenus();
                if (HasFatalFailure())
                    return;
            }
        }
        ASSERT_TRUE(offered) << "no offer in thirty starts";
        EXPECT_EQ(coveredButtons(*topObject(), ""), std::vector<std::string>{}) << "buttons covered on top";
        EXPECT_NE(MainUI::inst(), nullptr) << "the battle waits for the offer";
        clickIn(c.component, "win/btnClose");
        ASSERT_TRUE(battleStarted()) << describeOpen();
        EXPECT_EQ(BattleCtrl::mode, BattleCtrl::MODE_NORMAL);
        EXPECT_TRUE(openWindowNames().empty()) << describeOpen();
        EXPECT_NE(openComponent("BattleUI"), nullptr) << describeOpen();
        backToTheMenus();
        if (HasFatalFailure())
            return;
    }
}

TEST_P(MenuClicksTest, TheSettingsLanguageChoiceSwitchesTheGameByTouchesOnItsPopup) {
    const std::string other = std::string(GetParam().lang) == "cn" ? "en" : "cn";
    clickIn("MainUI", "btnSet");
    runSeconds(0.5);
    ASSERT_EQ(openWindowNames(), std::vector<std::string>{typeid(SettingWin).name()}) << describeOpen();
    clickIn("SettingWinUI", "win/lang/head");
    uikit::UiObject* list = BaseComponent::GetChild(openComponent("SettingWinUI"), "win/lang/popup/list");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->parent()->visible()) << "the popup opens";
    auto* items = list->as<uikit::UiComponent>();
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->children().size(), 2u) << "English and Chinese";
    // The items are in the order English, Chinese.
    click(*items->children()[other == "en" ? 0 : 1], "the item of " + other);
    runSeconds(0.5);
    EXPECT_EQ(Languages::currLang(), other);
    EXPECT_EQ(GameData::GetString(GameData::OPT_LANGUAGE), other);
    EXPECT_TRUE(openWindowNames().empty()) << "choosing a language closes the window: " << describeOpen();
    EXPECT_EQ(objectsOverTheScreens(), 0) << describeOpen();
    // The menus still answer touches in the other language.
    clickIn("MainUI", "btnSet");
    runSeconds(0.5);
    EXPECT_EQ(openWindowNames(), std::vector<std::string>{typeid(SettingWin).name()}) << describeOpen();
    clickIn("SettingWinUI", "win/btnClose");
    runSeconds(0.5);
    EXPECT_TRUE(openWindowNames().empty()) << describeOpen();
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndScreens, MenuClicksTest,
                         ::testing::Values(MenuClicksParam{"cn", 540, 960}, MenuClicksParam{"en", 540, 960},
                                           MenuClicksParam{"cn", 1080, 2340},
                                           MenuClicksParam{"en", 1080, 2340},
                                           MenuClicksParam{"cn", 1280, 720},
                                           MenuClicksParam{"en", 1280, 720}),
                         [](const ::testing::TestParamInfo<MenuClicksParam>& info) {
                             return std::string(info.param.lang) + "_" + std::to_string(info.param.width) +
                                    "x" + std::to_string(info.param.height);
                         });

} // namespace
} // namespace Tankorb

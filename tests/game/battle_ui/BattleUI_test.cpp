// The battle HUD as a whole: the panel and sequencer of each mode, the shot through a touch of
// the shooting area, the developer pass button, the victory moment, and what closing it ends.
#include "game/battle_ui/BattleUI.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/ads/ADUtils.h"
#include "game/battle/BattleDisappear.h"
#include "game/battle_ui/BattleUI_AmmoCount.h"
#include "game/battle_ui/BattleUI_ChapterInfoEndless.h"
#include "game/battle_ui/BattleUI_ChapterInfoNormal.h"
#include "game/battle_ui/BattleUI_ChapterInfoTiaoZhan.h"
#include "game/battle_ui/BattleUI_Effect.h"
#include "game/battle_ui/BattleUI_Guide.h"
#include "game/core/GameCtrl.h"
#include "game/events/EventArg.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/startup/GameStartup.h"
#include "support/BattleHudFixture.h"
#include "support/TutorialState.h"
#include "uikit/UiGraph.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>

namespace Tankorb {
namespace {

class BattleUITest : public testsupport::BattleHudFixture {
protected:
    void SetUp() override {
        BattleHudFixture::SetUp();
        // A player past the tutorial: no step's overlay hides the chapter panel.
        testsupport::PassTutorial();
        // A small chapter: a wooden block on a deck, with shells enough for several shots.
        addChapter(
            901, 8, 1,
            chapterTemplate({platformNode("deck", {1.4f, 0.1f, 0.4f}, {0, 0.05f, 0}),
                             goalNode("wood", "kwib_goal_wood", {0.12f, 0.12f, 0.12f}, {0.4f, 0.16f, 0})}));
    }
    // The newest shell under the controller's shell parent, or null.
    engine::GameObject* newestShell() {
        engine::GameObject* parent = ctrl().transPaodan();
        if (!parent || parent->children().empty())
            return nullptr;
        return parent->children().back();
    }
};

// Angle in degrees between two directions.
float hudDegreesBetween(glm::vec3 a, glm::vec3 b) {
    const float c = glm::dot(glm::normalize(a), glm::normalize(b));
    return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
}

TEST_F(BattleUITest, EachModeGetsItsPanelItsSequencerAndTheTutorialHookOnlyInTheNormalMode) {
    struct Case {
        int mode;
        int page;
        const char* panel;
        bool guide;
    };
    for (const Case& c : {Case{BattleCtrl::MODE_NORMAL, 0, "chapterInfo", true},
                          Case{BattleCtrl::MODE_ENDLESS, 1, "chapterInfoEndless", false},
                          Case{BattleCtrl::MODE_TIAOZHAN, 2, "chapterInfoTZ", false}}) {
        SCOPED_TRACE(c.panel);
        BattleUI& ui = openHud(c.mode);
        ASSERT_NE(controllerOf("", "mode"), nullptr);
        EXPECT_EQ(controllerOf("", "mode")->selectedIndex(), c.page);
        for (const char* panel : {"chapterInfo", "chapterInfoEndless", "chapterInfoTZ"})
            EXPECT_EQ(hudChild(panel)->shown(), std::string(panel) == c.panel) << panel;
        ASSERT_NE(ui.chapterInfo, nullptr);
        EXPECT_EQ(ui.chapterInfo->obj, hudChild(c.panel));
        EXPECT_EQ(dynamic_cast<BattleUI_ChapterInfoNormal*>(ui.chapterInfo) != nullptr, c.mode == 0);
        EXPECT_EQ(dynamic_cast<BattleUI_ChapterInfoEndless*>(ui.chapterInfo) != nullptr, c.mode == 1);
        EXPECT_EQ(dynamic_cast<BattleUI_ChapterInfoTiaoZhan*>(ui.chapterInfo) != nullptr, c.mode == 2);
        EXPECT_EQ(ui.guide != nullptr, c.guide);
        // The sequencer asked for its first chapter at once.
        EXPECT_EQ(ctrl().subLevelId(), 1);
        EXPECT_GT(ctrl().chapterId(), 0);
        BattleUI::Close();
        EXPECT_EQ(BattleUI::inst(), nullptr);
    }
}

TEST_F(BattleUITest, PartsBuiltAfterTheFirstChapterArrivedStillShowIt) {
    openHud(BattleCtrl::MODE_TIAOZHAN);
    // The first chapter arrived while the panel was built, before the counter existed.
    ASSERT_GT(ctrl().ammoCount(), 0);
    EXPECT_EQ(hudChild("paodan")->text(), "x" + std::to_string(ctrl().ammoCount()));
    EXPECT_TRUE(hudChild("btnSkill")->visible());
    EXPECT_GE(eventCount("CHAPTER_LOADED"), 2); // the controller's and the HUD's own
}

TEST_F(BattleUITest, ATouchOfTheShootingAreaFiresAlongTheCameraRayThroughThatPixel) {
    openHud(BattleCtrl::MODE_TIAOZHAN);
    const glm::vec2 viewport(engine().renderer().screenSize());
    // One point left and high, one right and low: a mirrored axis would miss both by far.
    for (const glm::vec2 pixel : {glm::vec2(140.0f, 700.0f), glm::vec2(420.0f, 380.0f)}) {
        SCOPED_TRACE(pixel.x);
        loadChapter(901); // a fresh chapter: the shot before may have won the last one
        ASSERT_EQ(uikit::UiRoot::inst().hitTest(pixel), hudChild("shoot"))
            << "the pixel is on the shooting area";
        ASSERT_TRUE(runUntil([&] { return ctrl().canShoot(); }, 2.0));
        const int shots = eventCount("SHOOTED");
        touch(pixel);
        ASSERT_TRUE(runUntil([&] { return eventCount("SHOOTED") > shots; }, 1.0));
        engine::GameObject* shell = newestShell();
        ASSERT_NE(shell, nullptr);
        const auto* body = shell->getBehaviour<engine::Rigidbody>();
        ASSERT_NE(body, nullptr);
        const engine::Camera camera = engine::Camera::fromScene(scene(), viewport);
        const glm::vec3 through = camera.screenToWorldPoint(glm::vec3(pixel, ctrl().shootDistance()));
        const glm::vec3 mirrored =
            camera.screenToWorldPoint(glm::vec3(pixel.x, viewport.y - pixel.y, ctrl().shootDistance()));
        const glm::vec3 at = shell->transform().position();
        EXPECT_LT(hudDegreesBetween(body->velocity(), through - at), 1.0f);
        EXPECT_GT(hudDegreesBetween(body->velocity(), mirrored - at), 5.0f);
    }
}

TEST_F(BattleUITest, ATouchOnAButtonFiresNothing) {
    openHud(BattleCtrl::MODE_TIAOZHAN);
    loadChapter(901);
    const int left = ctrl().ammoCount();
    tapChild("paodan");
    tapChild("chapterInfoTZ");
    runFrames(5);
    EXPECT_EQ(ctrl().ammoCount(), left);
    EXPECT_EQ(eventCount("SHOOTED"), 0);
}

TEST_F(BattleUITest, ThePassButtonShowsOnlyInTestBuildsAndWinsTheChapter) {
    for (const bool testBuild : {true, false}) {
        SCOPED_TRACE(testBuild);
        GameCtrl::isTestEnabled = testBuild;
        openHud(BattleCtrl::MODE_TIAOZHAN);
        loadChapter(901);
        EXPECT_EQ(hudChild("btnPass")->visible(), testBuild);
        if (testBuild) {
            tapChild("btnPass");
            EXPECT_EQ(eventCount("CHAPTER_VICTORY"), 1);
        }
        BattleUI::Close();
    }
}

TEST_F(BattleUITest, TheVictoryPlaysItsSoundAndShowsTheVictoryBurstThatFades) {
    openHud(BattleCtrl::MODE_TIAOZHAN);
    loadChapter(901);
    auto* graph = hudChild("effect")->as<uikit::UiGraph>();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->heldObject(), nullptr);
    ctrl().doChapterSucc();
    runFrames(2);
    engine::GameObject* shown = graph->heldObject();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->name(), "Effect_Victory");
    const auto* fade = shown->getBehaviour<BattleDisappear>();
    ASSERT_NE(fade, nullptr);
    EXPECT_FALSE(fade->isChangeScale);
    EXPECT_FLOAT_EQ(graph->renderTarget()->localPosition.z,
                    BattleUI_Effect::DepthFor(graph->height(), 90.0f));
    EXPECT_EQ(GameCtrl::audioClips.count("Sound_victory"), 1u);
    // It goes after the battle's vanishing time.
    runSeconds(ctrl().durationDisappear + 0.2);
    EXPECT_EQ(graph->heldObject(), nullptr);
}

// Listeners on the event bus, all names together.
size_t hudBusListeners() {
    size_t n = 0;
    for (const EventArg& entry : EventManager::GetInstance().CallbackList())
        n += entry.CallBack.size();
    return n;
}

TEST_F(BattleUITest, ClosingEndsTheBannerTheSubscriptionsAndTheScreen) {
    GameCtrl::isAdEnabled = true;
    startBattle(BattleCtrl::MODE_TIAOZHAN);
    const size_t before = hudBusListeners();
    showHud();
    const size_t recorder = 5;                 // the fixture's own recorder of the HUD's events
    EXPECT_GT(hudBusListeners(), before + 10); // the HUD and its parts listen
    EXPECT_TRUE(logged("ADUtils: OpenAd->adName is banner"));
    const uikit::UiObjectPtr view = hud().mainView->shared_from_this();
    EXPECT_EQ(GameStartup::battleUI(), BattleUI::inst());
    BattleUI::Close();
    EXPECT_EQ(GameStartup::battleUI(), nullptr) << "a closed HUD is no longer the screen shown";
    EXPECT_TRUE(logged("ADUtils: CloseAd->adName is banner"));
    EXPECT_EQ(BattleUI::inst(), nullptr);
    EXPECT_TRUE(view->isDisposed());
    EXPECT_EQ(hudBusListeners(), before + recorder);
    BattleUI::Close(); // nothing open: nothing happens
}

TEST_F(BattleUITest, ThePauseWindowsWayOutClosesTheHudAndGoesToTheMainScene) {
    openHud(BattleCtrl::MODE_TIAOZHAN);
    loadChapter(901);
    tapChild("btnPause");
    ASSERT_TRUE(windowShown("PauseWinUI"));
    EXPECT_EQ(engine().time().timeScale(), 0.0) << "the battle stands still behind it";
    runSeconds(0.5); // past the opening animation
    uikit::UiObject* back = windowChild("PauseWinUI", "win/btnBack");
    ASSERT_NE(back, nullptr);
    touch(screenCentreOf(*back));
    EXPECT_EQ(BattleUI::inst(), nullptr);
    EXPECT_EQ(eventCount("SHOOTED"), 0) << "the taps went to the buttons, not to the battle";
    EXPECT_TRUE(runUntil([] { return GameStartup::mainUI() != nullptr; }, 5.0));
}

TEST_F(BattleUITest, ShotsAndLoadsAskTheTutorialToLookAgainAndTheHookClosesTheOpenStep) {
    for (const int mode : {BattleCtrl::MODE_NORMAL, BattleCtrl::MODE_ENDLESS}) {
        SCOPED_TRACE(mode);
        hudEvents.clear();
        openHud(mode);
        const int afterOpen = hudEventCount("GUIDE_NEXT");
        EXPECT_GE(afterOpen, 1); // the first chapter's load
        touch({270.0f, 600.0f});
        EXPECT_EQ(hudEventCount("GUIDE_NEXT"), afterOpen + 1);
        // Only the normal mode has the hook: each look closes the step that is open, and with
        // every step done, no step opens.
        EXPECT_EQ(hudEventCount("GUIDE_DONE"), mode == BattleCtrl::MODE_NORMAL ? afterOpen + 1 : 0);
        EXPECT_EQ(hudEventCount("GUIDE_SHOW"), 0);
        BattleUI::Close();
    }
}

} // namespace
} // namespace Tankorb

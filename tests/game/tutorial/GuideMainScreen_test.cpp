// The tutorial on the main screen and its windows, played by touches: a fresh install's first
// step over the start button, the laboratory steps from the laboratory's user level, the endless
// step with the cash layer, and what an open overlay holds back (sign-in, the back key, banners)
// or closes (the sign-in and exit windows).
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/runtime/Engine.h"
#include "engine/util/Clock.h"
#include "engine/util/Random.h"
#include "game/ads/AD_Banner.h"
#include "game/ads/AdNames.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/config/DataConfig.h"
#include "game/core/GameCtrl.h"
#include "game/core/TankorbUI.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvents.h"
#include "game/menus/LabTaskList.h"
#include "game/menus/LabTaskUI.h"
#include "game/menus/LaboratoryWin.h"
#include "game/menus/LevelUpWin.h"
#include "game/menus/MainUI.h"
#include "game/menus/MainUI_BtnStartGame.h"
#include "game/menus/MainUI_FreeTrial.h"
#include "game/menus/MainUI_Guide.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLab.h"
#include "game/sdk/DesktopSdk.h"
#include "game/service/SignWin.h"
#include "game/service/TipExitGameWin.h"
#include "game/tutorial/GuideBaseUI.h"
#include "game/tutorial/GuideHand.h"
#include "game/tutorial/GuideUI_Main_LabTask.h"
#include "game/tutorial/GuideUI_Main_StartGame.h"
#include "game/tutorial/PlayerGuide.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/LayerManager.h"
#include "support/EventRecorder.h"
#include "support/RewardUiFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiPackageItem.h"
#include "uikit/UiRoot.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

// Runs the real main screen with a fixed clock and a recorded battle start. Tests prepare steps
// and level first, then call open(), since the screen looks for its first step as it starts.
class GuideMainScreenTest : public testsupport::RewardUiFixture {
protected:
    void SetUp() override {
        RewardUiFixture::SetUp();
        // GameCtrl asks through this hook how many children a layer has; here the real
        // LayerManager answers, so overlays opened by a test are counted.
        GameCtrl::layerChildCount = [](std::string_view layer) {
            return LayerManager::getInst().childCount(layer);
        };
        // A fixed local time keeps anything that depends on the day or the hour the same in each
        // run.
        engine().clock().setFixed(*engine::Clock::parseLocal("2026-12-20 10:00:00"));
        // Starting a battle just records the scene id, so a test can see that the start button
        // worked without building a battle.
        TankorbUI::createBattleScreen = [this](int sceneId) { battleScenes.push_back(sceneId); };
        PlayerCashPoint::isEnabled = false;
        SignWin::set_showed(true); // the sign-in window only where a test asks for it
    }
    void TearDown() override {
        // The screen must go before the base fixture takes down what it stands on.
        screen.reset();
        // Static state outlives the fixture object, so the flag is put back for whichever test
        // runs next.
        PlayerCashPoint::isEnabled = false;
        RewardUiFixture::TearDown();
    }
    MainUI& open() {
        // The old screen is destroyed before the new one is built. The assignment alone would
        // construct the new one first, and two main screens would exist for a moment.
        screen.reset();
        screen = std::make_unique<MainUI>();
        play(0.1f);
        return *screen;
    }
    // Steps not listed are set to not done, so each call describes the whole tutorial state and
    // not a change to it.
    static void setDone(const std::vector<int>& done) {
        for (int id = 1; id <= PlayerGuide::GUID_COUNT; ++id)
            PlayerGuide::inst().guides[id] = std::find(done.begin(), done.end(), id) != done.end();
    }
    // The user level, without the level-up window it opens.
    void setLevel(int level) {
        PlayerData::me().set_level(level);
        // The window must be gone before the screen looks for a step, because a laboratory step
        // does not show over the level-up window.
        BaseWindow::DisposeAll();
        play(0.05f);
    }
    // Asks the store, not the flags in memory: step 14 is read from "TANKORB_guide14", and a
    // missing key gives 0, hence false.
    [[nodiscard]] bool storedDone(int id) {
        return engine().prefs().getInt("TANKORB_guide" + std::to_string(id), 0) == 1;
    }
    // The package components on the layer "Guide", bottom to top.
    [[nodiscard]] static std::vector<std::string> guideLayer() {
        std::vector<std::string> names;
        // What is disposed or has no package item does not count as an overlay.
        for (const auto& o : LayerManager::getInst().getLayer(LayerManager::Guide)->children())
            if (!o->isDisposed() && o->packageItem())
                names.push_back(o->packageItem()->name);
        return names;
    }
    // The global rectangle of `o` as {x, y, w, h}.
    [[nodiscard]] static glm::vec4 globalRect(const uikit::UiObject& o) {
        // Position and size both come from converted corners, so w - the height - is measured in
        // the same units as y.
        const glm::vec2 a = o.localToGlobal({0.0f, 0.0f});
        const glm::vec2 b = o.localToGlobal(o.size());
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    static void expectRect(const glm::vec4& got, const glm::vec4& want) {
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], want[i], 0.5f) << "component " << i;
    }
    // What the root's hit test finds at a global UI point.
    [[nodiscard]] uikit::UiObject* hitAt(glm::vec2 global) {
        // The hit test works in screen coordinates, so the global point is converted before it is
        // asked.
        return root().hitTest(root().uiToScreen(global));
    }
    void tapAtGlobal(glm::vec2 global) { tap(root().uiToScreen(global)); }
    [[nodiscard]] uikit::UiObject* mainChild(std::string_view path) const {
        // The path steps down through nested children, as in "btnStartGame/btnStart", starting at
        // the main view.
        return BaseComponent::GetChild(screen->mainView, path);
    }

    // Owned here so that a test can end the screen early with reset(), or replace it through
    // open().
    std::unique_ptr<MainUI> screen;
    std::vector<int> battleScenes;
};

// No step is marked done, so this is the state of a new player. The test checks the hole, the
// shade around it, the tip with its hand, and the tap that ends the step.
TEST_F(GuideMainScreenTest, AFreshInstallShowsTheStartStepWithItsHoleOverTheStartButton) {
    open();
    EXPECT_EQ(MainUI_Guide::guideNow, PlayerGuide::GUIDE_MAIN_START_GAME);
    EXPECT_EQ(guideLayer(), (std::vector<std::string>{"GuideUI_Main_StartGame", "GuideUI_Main_StartGameTip"}));
    EXPECT_TRUE(storedDone(1)) << "the key guide1 is stored as the step shows";
    EXPECT_TRUE(GameCtrl::isShowingLayerGuide());
    GuideUI_Main_StartGame* overlay = GuideUI_Main_StartGame::inst;
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(overlay->op, nullptr);
    uikit::UiObject* start = mainChild("btnStartGame/btnStart");
    ASSERT_NE(start, nullptr);
    expectRect(globalRect(*overlay->op), globalRect(*start));

    // Inside the hole the start button takes the touch; around it the shade does.
    const glm::vec4 hole = globalRect(*start);
    const glm::vec2 centre(hole.x + hole.z * 0.5f, hole.y + hole.w * 0.5f);
    ASSERT_NE(hitAt(centre), nullptr);
    // The hit may be a part inside the button, so descent is tested and not identity.
    EXPECT_TRUE(hitAt(centre)->isDescendantOf(start)) << hitAt(centre)->name();
    // Four points lie 20 units beyond the middle of each edge, and the last one is a fixed point
    // away from the hole.
    for (const glm::vec2 outside : {glm::vec2(centre.x, hole.y - 20.0f), glm::vec2(centre.x, hole.y + hole.w + 20.0f),
                                    glm::vec2(hole.x - 20.0f, centre.y), glm::vec2(hole.x + hole.z + 20.0f, centre.y),
                                    glm::vec2(90.0f, 440.0f)}) {
        uikit::UiObject* hit = hitAt(outside);
        ASSERT_NE(hit, nullptr);
        // rfind with position 0 is a prefix test: it gives 0 for a name that starts with "shade"
        // and npos for one that has the word further in.
        EXPECT_EQ(hit->name().rfind("shade", 0), 0u) << hit->name() << " at " << outside.x << "," << outside.y;
    }

    // A tap outside (on the sign-in button under the shade) does nothing.
    uikit::UiObject* sign = mainChild("btnsLeftTop/btnSign");
    ASSERT_NE(sign, nullptr);
    // Half the size in the button's own coordinates is its centre, which is then converted to a
    // global point.
    tapAtGlobal(sign->localToGlobal(sign->size() * 0.5f));
    play(0.3f);
    EXPECT_EQ(BaseWindow::OpenCount(), 0u);
    EXPECT_EQ(guideLayer().size(), 2u) << "the step is still open";

    // The tip stays on the screen, its hand taps at once and every 1.2 s.
    ASSERT_NE(overlay->tip, nullptr);
    uikit::UiObject* bubble = overlay->tip->GetChild("tip");
    ASSERT_NE(bubble, nullptr);
    const glm::vec4 b = globalRect(*bubble);
    EXPECT_GE(b.x, 0.0f);
    EXPECT_GE(b.y, 0.0f);
    EXPECT_LE(b.x + b.z, root().size().x);
    // y grows downwards, so the bubble's lower edge, b.y + b.w, may not pass the top of the hole.
    EXPECT_LE(b.y + b.w, hole.y) << "above the button it points at";
    // An empty list gives a null pointer, the cast passes null on, and the assertion below reports
    // it without touching comps[0].
    const auto* hand = dynamic_cast<const GuideHand*>(overlay->tip->comps.empty() ? nullptr : overlay->tip->comps[0]);
    ASSERT_NE(hand, nullptr);
    ASSERT_NE(hand->handHit, nullptr);
    const int hits = hand->hits;
    EXPECT_GE(hits, 1);
    // Longer than one period of 1.2 s and shorter than two, so exactly one more tap must be
    // counted.
    play(1.25f);
    EXPECT_EQ(hand->hits, hits + 1);

    // The tap in the hole starts the game and ends the step.
    tapOn(*start);
    play(0.3f);
    EXPECT_TRUE(guideLayer().empty());
    // The static pointer is cleared with the overlay, so it can serve as a test for whether the
    // step is open.
    EXPECT_EQ(GuideUI_Main_StartGame::inst, nullptr);
    EXPECT_FALSE(battleScenes.empty()) << "the start button took the tap";
}

// The button is moved under an open overlay, and Refresh() has to bring both the hole and the tip
// after it.
TEST_F(GuideMainScreenTest, RefreshMovesTheHoleAndTheTipToWhereTheStartButtonIsNow) {
    open();
    GuideUI_Main_StartGame* overlay = GuideUI_Main_StartGame::inst;
    ASSERT_NE(overlay, nullptr);
    uikit::UiObject* start = mainChild("btnStartGame/btnStart");
    ASSERT_NE(start, nullptr);
    start->setPosition(start->x() + 40.0f, start->y() - 300.0f); // the group swapped for another
    // No time is played between the move and the checks, so the new positions must come from this
    // call.
    overlay->Refresh();
    expectRect(globalRect(*overlay->op), globalRect(*start));
    // The tip keeps a marked area of its own, separate from the hole in the overlay, and both have
    // to follow the button.
    uikit::UiObject* tipOp = overlay->tip->GetChild("op");
    ASSERT_NE(tipOp, nullptr);
    expectRect(globalRect(*tipOp), globalRect(*start));
    EXPECT_EQ(tipOp->alpha(), 0.0f) << "the tip's own marked area is invisible";
    const glm::vec4 bubble = globalRect(*overlay->tip->GetChild("tip"));
    EXPECT_LE(bubble.y + bubble.w, globalRect(*start).y);
}

// Three steps run in a chain: the tap on the laboratory button opens the window that shows the
// second, and the activation there opens the task window that shows the third.
TEST_F(GuideMainScreenTest, FromTheLaboratoryLevelTheThreeLabStepsLeadIntoTheLabAndItsTasks) {
    setDone({1});
    // The level is set before open(), so the step is already due when the screen starts.
    setLevel(PlayerLab::NEED_LEVEL);
    // The second step points at the activation button, so the robot must not have been unlocked
    // beforehand.
    ASSERT_TRUE(PlayerLab::Robot()->isLocked);
    open();
    ASSERT_EQ(MainUI_Guide::guideNow, PlayerGuide::GUIDE_MAIN_LAB_OPEN);
    EXPECT_TRUE(storedDone(14));
    EXPECT_FALSE(PlayerGuide::inst().isGuideDone(17)) << "the endless step waits for the cash layer";
    uikit::UiObject* btnLab = mainChild("btnsRightTop/btnLab");
    ASSERT_NE(btnLab, nullptr);
    // The hole of the current overlay fits the button exactly, so the tap below can pass through
    // to it.
    expectRect(globalRect(*GuideBaseUI::current()->op), globalRect(*btnLab));

    tapOn(*btnLab); // through the hole
    play(0.6f);     // the window opens with its animation; the hole follows
    ASSERT_NE(LaboratoryWin::inst, nullptr);
    ASSERT_EQ(MainUI_Guide::guideNow, PlayerGuide::GUIDE_MAIN_LAB_ACTIVATE);
    EXPECT_EQ(guideLayer(), (std::vector<std::string>{"GuideUI_Main_LabActivate", "GuideUI_Main_LabActivateTip"}));
    EXPECT_TRUE(storedDone(15));
    uikit::UiObject* activate = LaboratoryWin::inst->btnActivate;
    ASSERT_NE(activate, nullptr);
    expectRect(globalRect(*GuideBaseUI::current()->op), globalRect(*activate));

    // Again a tap through the hole: it activates the robot and leads to the task window, whose
    // step must be open after the animation.
    tapOn(*activate);
    play(0.6f);
    ASSERT_NE(LabTaskUI::inst, nullptr);
    ASSERT_EQ(MainUI_Guide::guideNow, PlayerGuide::GUIDE_MAIN_LAB_TASK);
    EXPECT_EQ(guideLayer(), std::vector<std::string>{"GuideUI_Main_LabTask"});
    EXPECT_TRUE(storedDone(16));
    const LabTaskList::Area row = LabTaskUI::inst->taskList->getGuideArea();
    // An area without width would mean that no task row was found to point at.
    ASSERT_GT(row.size.x, 0.0f);
    const float m = GuideUI_Main_LabTask::GUIDE_AREA_MARGIN;
    // Here the hole is the row widened by the margin: m is taken from the position and 2 * m is
    // added to the size, one m for each side.
    expectRect(globalRect(*GuideBaseUI::current()->op),
               {row.position.x - m, row.position.y - m, row.size.x + 2 * m, row.size.y + 2 * m});

    // Only the overlay's own button goes on.
    tapAtGlobal({40.0f, 40.0f});
    // The middle of the marked row, which in the earlier steps would have gone through and moved
    // the tutorial on. This step stays open.
    tapAtGlobal(row.position + row.size * 0.5f);
    play(0.2f);
    EXPECT_EQ(guideLayer(), std::vector<std::string>{"GuideUI_Main_LabTask"});
    uikit::UiObject* ok = GuideBaseUI::current()->GetChild("btnOK");
    ASSERT_NE(ok, nullptr);
    tapOn(*ok);
    play(0.2f);
    EXPECT_TRUE(guideLayer().empty());
    // Zero stands for no step in progress.
    EXPECT_EQ(MainUI_Guide::guideNow, 0);
    // The step is over but its task window is still open, so the test closes it.
    LabTaskUI::CloseOpen();
}

// Step 17 needs more than an open screen: with the cash layer off, nothing shows and the step
// stays undone, so it can still appear later.
TEST_F(GuideMainScreenTest, TheEndlessStepWaitsForTheCashLayerAndOpensWhenItIsSwitchedOn) {
    setDone({1});
    open();
    EXPECT_EQ(MainUI_Guide::guideNow, 0);
    EXPECT_TRUE(guideLayer().empty());
    EXPECT_FALSE(PlayerGuide::inst().isGuideDone(17));

    PlayerCashPoint::isEnabled = true;
    // The flag is set before this call, which makes the running screen take up the new state and
    // look for a step.
    screen->ResetCashPointEnable();
    play(0.1f);
    ASSERT_EQ(MainUI_Guide::guideNow, PlayerGuide::GUIDE_MAIN_START_ENDLESS_GAME);
    EXPECT_TRUE(storedDone(17));
    ASSERT_NE(screen->startGames, nullptr);
    ASSERT_NE(screen->startGames->btnEndless, nullptr);
    expectRect(globalRect(*GuideBaseUI::current()->op), globalRect(*screen->startGames->btnEndless));
    ASSERT_NE(GuideBaseUI::current()->tip, nullptr);
    EXPECT_EQ(GuideBaseUI::current()->tip->GetChild("tip")->text(), "试试无尽模式吧！");

    // Switching again while the overlay shows does not look for another step.
    testsupport::EventRecorder shows({GameEvents::GUIDE_SHOW});
    screen->ResetCashPointEnable();
    EXPECT_TRUE(shows.take().empty());
}

// Everything is arranged so that the windows, the banner and the offers would come if no overlay
// were open. The second half ends the step and repeats the same actions as a control.
TEST_F(GuideMainScreenTest, AnOpenOverlayHoldsBackTheSignInTheBackKeyTheAdsAndTheFreeOffers) {
    // Undoes the setting from SetUp; otherwise the sign-in window would stay away for a reason
    // other than the overlay.
    SignWin::set_showed(false);
    int confirms = 0;
    // The callback counts in a local variable by reference, so it has to be removed before this
    // test returns.
    GameCtrl::showExitConfirm = [&] { ++confirms; };
    GameCtrl::isAdEnabled = true;
    // A player whose start may bring a free offer: past the new-player chapters, videos ready.
    PlayerData::me().finishChapter = DataConfig::CHAPTER_COUNT_NEW_PLAYER + 1;
    Qs::DesktopSdk::Config sdk;
    sdk.adsReadyAll = true;
    Qs::DesktopSdk::Configure(sdk);
    open();
    play(1.2f); // past the sign-in window's delay and the back key's first second
    ASSERT_NE(GuideUI_Main_StartGame::inst, nullptr);
    EXPECT_EQ(BaseWindow::OpenCount(), 0u) << "no sign-in window over a tutorial step";

    engine().input().injectBackKey();
    play(0.05f);
    EXPECT_EQ(confirms, 0) << "the tutorial takes the back key";

    // The log is emptied first, so a banner line found later can only come from the calls below.
    clearLog();
    AD_Banner banner(std::string(AdNames::BANNER_BANNER));
    banner.ShowAD();
    EXPECT_FALSE(logged("ADUtils: OpenAd->adName is banner"));
    EXPECT_TRUE(GameCtrl::isShowingLayerUpperWindow()) << "what keeps the native ads shut";

    // No free offer over the step: the battle goes on at once, whatever the draw.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        engine().random().seed(seed);
        // Both flags are set anew for each seed, so an earlier check cannot have used them up.
        MainUI_FreeTrial::needCheckFreeAmmo = true;
        MainUI_FreeTrial::needCheckFreeLvCheng = true;
        int goesOn = 0;
        MainUI_FreeTrial::CheckTrial([&goesOn] { ++goesOn; });
        // Exactly one call, made before CheckTrial returns: the battle neither waits nor starts
        // twice.
        EXPECT_EQ(goesOn, 1);
        EXPECT_EQ(BaseWindow::OpenCount(), 0u) << "seed " << seed;
        BaseWindow::DisposeAll();
    }

    // Ends the step by its event and not by a tap on the start button, which would also start a
    // battle.
    EventManager::GetInstance().DispatchEvent(GameEvents::GUIDE_DONE);
    play(1.1f);
    EXPECT_FALSE(GameCtrl::isShowingLayerGuide());
    EXPECT_FALSE(GameCtrl::isShowingLayerUpperWindow());
    engine().input().injectBackKey();
    play(0.05f);
    // The count goes from 0 to 1, so the press made under the overlay was dropped and not kept for
    // later.
    EXPECT_EQ(confirms, 1) << "without the overlay the back key asks again";
    banner.ShowAD();
    EXPECT_TRUE(logged("ADUtils: OpenAd->adName is banner"));
    banner.CloseAD();
    int offers = 0; // and the same draws bring offers again
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        engine().random().seed(seed);
        MainUI_FreeTrial::needCheckFreeAmmo = true;
        MainUI_FreeTrial::needCheckFreeLvCheng = true;
        MainUI_FreeTrial::CheckTrial([] {});
        // Counts seeds that brought an offer, not windows: a seed adds 1 even if more than one
        // window is open.
        offers += BaseWindow::OpenCount() > 0 ? 1 : 0;
        BaseWindow::DisposeAll();
    }
    // One offer in twenty draws is enough to show that the overlay was what held them back before.
    EXPECT_GT(offers, 0);
    // The hook refers to the local counter and would point to a dead variable after the test.
    GameCtrl::showExitConfirm = nullptr;
}

TEST_F(GuideMainScreenTest, AStepThatShowsClosesTheSignInAndExitWindows) {
    // The laboratory steps are done for now, so no overlay appears and both windows can open
    // first.
    setDone({1, 14, 15, 16});
    setLevel(PlayerLab::NEED_LEVEL);
    open();
    ASSERT_TRUE(guideLayer().empty());
    new SignWin();
    TipExitGameWin::Show();
    play(0.5f);
    // Both must really be open, or their absence at the end would prove nothing.
    ASSERT_EQ(BaseWindow::OpenCount(), 2u);
    // Opens the step again in memory, so that the check below, limited to this one id, finds it
    // due and shows it.
    PlayerGuide::inst().guides[PlayerGuide::GUIDE_MAIN_LAB_OPEN] = false;
    PlayerGuide::CheckNextGuide({PlayerGuide::GUIDE_MAIN_LAB_OPEN});
    play(0.6f); // past the closing animations
    EXPECT_EQ(MainUI_Guide::guideNow, PlayerGuide::GUIDE_MAIN_LAB_OPEN);
    EXPECT_EQ(BaseWindow::OpenCount(), 0u);
}

TEST_F(GuideMainScreenTest, ReachingTheLaboratoryLevelOnTheMainScreenShowsTheLabStepWhenTheLevelUpWindowCloses) {
    setDone({1});
    // One level short, so that the next level is the one that makes the step due.
    setLevel(PlayerLab::NEED_LEVEL - 1);
    open();
    ASSERT_TRUE(guideLayer().empty()) << "no laboratory step below its level";
    // Called directly and not through setLevel(), which would dispose of the level-up window this
    // test needs.
    PlayerData::me().set_level(PlayerLab::NEED_LEVEL); // a lab task's experience, say
    play(2.0f);
    // The window must be there before the empty layer means anything: the step is due but held
    // back while the window is open.
    ASSERT_NE(LevelUpWin::inst, nullptr);
    EXPECT_TRUE(guideLayer().empty()) << "not over the level-up window";
    uikit::UiObject* ok = LevelUpWin::inst->GetChild("btnOK");
    ASSERT_NE(ok, nullptr);
    tapOn(*ok);
    play(0.6f);
    // Closing the window starts a new look for a step, with no need to reopen the main screen.
    EXPECT_EQ(MainUI_Guide::guideNow, PlayerGuide::GUIDE_MAIN_LAB_OPEN);
    EXPECT_EQ(guideLayer(), (std::vector<std::string>{"GuideUI_Main_LabOpen", "GuideUI_Main_LabOpenTip"}));
}

TEST_F(GuideMainScreenTest, TheOverlayOfTheMainScreenGoesWithIt) {
    open();
    ASSERT_FALSE(guideLayer().empty());
    // Destroys the screen while its first step is open; the overlay must not outlive the buttons
    // it points at.
    screen.reset();
    play(0.05f);
    EXPECT_TRUE(guideLayer().empty());
    // The pointer to the current overlay has to be cleared as well, not just the layer emptied.
    EXPECT_EQ(GuideBaseUI::current(), nullptr);
}

} // namespace
} // namespace Tankorb

// The pause window: the battle's time stands still while it is open (a falling box does not
// move), the interstitial "pause" opens with it and closes with either button, resuming gives
// the time back, leaving calls the back step once after the window closed, and a window that goes
// any other way still gives the time back. A render test looks at the drawn buttons.
#include "game/battle_ui/PauseWin.h"

#include "game/battle_ui/CongratulationWin.h"
#include "game/events/GameEvents.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/GlRenderer.h"
#include "engine/text/FontTable.h"
#include "engine/text/TextCache.h"
#include "engine/text/TextRasterizer.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/GameStrings.h"
#include "game/ui/BaseComponent.h"
#include "game/ui/BaseWindow.h"
#include "game/ui/LayerManager.h"
#include "support/RecordingJavaBridge.h"
#include "support/RewardUiFixture.h"
#include "support/UiRenderFixture.h"
#include "uikit/UiRoot.h"
#include "uikit/UiTextMeasure.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

using testsupport::RecordingJavaBridge;
using PauseCall = RecordingJavaBridge::Call;

// Opens a pause window over a recording Java bridge and follows two shared things: the engine's
// time scale and the list of interstitial calls. The back step given by open() notes how often it
// ran and what state it saw at that moment, which proves the order of leaving. Comparing the whole
// call list catches a missing, repeated or misplaced call. A second fixture draws the window and
// samples its pixels.
class PauseWinTest : public testsupport::RewardUiFixture {
protected:
    void SetUp() override {
        RewardUiFixture::SetUp();
        vm = &RecordingJavaBridge::Install();
        // The bridge reports an ad as ready and ads are switched on, so each test starts with an
        // interstitial to open. The test without ads clears the flag before open().
        vm->boolAnswers["isAdReady"] = true;
        GameCtrl::isAdEnabled = true;
    }
    [[nodiscard]] double timeScale() { return engine().time().timeScale(); }
    // The calls that open or close the interstitial, in order.
    [[nodiscard]] std::vector<PauseCall> adCalls() const {
        // Other bridge calls are dropped, so the exact comparisons in the tests depend on the
        // interstitial alone.
        std::vector<PauseCall> out;
        for (const PauseCall& c : vm->calls)
            if (c.method == "openAd" || c.method == "closeAd")
                out.push_back(c);
        return out;
    }
    static PauseCall ad(const char* method) {
        return {method, RecordingJavaBridge::Returns::Void, {std::string("pause")}};
    }
    PauseWin* open() {
        // The step reads win when it runs, so it must not run inside the constructor, before win
        // is assigned.
        win = new PauseWin([this] {
            ++backs;
            backSawClosing = win->isClosing;
            backSawTimeScale = timeScale();
        });
        play(0.1f);
        return win;
    }

    RecordingJavaBridge* vm = nullptr;
    PauseWin* win = nullptr;
    int backs = 0;
    bool backSawClosing = false;
    // Starts at a value that is neither paused (0) nor running (1), so a step that never ran
    // cannot pass the check.
    double backSawTimeScale = -1.0;
};

TEST_F(PauseWinTest, OpeningStopsTheTimeAndShowsThePauseInterstitialWithoutAnOpeningAnimation) {
    open();
    EXPECT_EQ(timeScale(), 0.0);
    EXPECT_EQ(adCalls(), std::vector<PauseCall>{ad("openAd")});
    ASSERT_NE(win->adPlaque, nullptr);
    ASSERT_NE(win->win, nullptr);
    EXPECT_EQ(win->win->scale(), glm::vec2(1.0f)) << "no opening animation";
    EXPECT_TRUE(win->mask->visible()) << "modal";
    EXPECT_EQ(layerCount(LayerManager::Window), 1);
}

TEST_F(PauseWinTest, ResumeClosesTheInterstitialRestoresTimeScaleOneAndClosesWithoutGoingBack) {
    open();
    tapOn(*win->GetChild("btnResume"));
    // Checked before any play(): the time comes back with the tap, not at the end of the closing
    // animation.
    EXPECT_EQ(timeScale(), 1.0);
    EXPECT_EQ(adCalls(), (std::vector<PauseCall>{ad("openAd"), ad("closeAd")}));
    EXPECT_EQ(win->adPlaque, nullptr);
    EXPECT_TRUE(win->isClosing);
    play(0.3f); // the closing animation
    EXPECT_EQ(layerCount(LayerManager::Window), 0);
    EXPECT_EQ(BaseWindow::OpenCount(), 0u);
    EXPECT_EQ(backs, 0);
}

TEST_F(PauseWinTest, LeavingCallsTheBackStepOnceAfterTheWindowClosedAndTheTimeCameBack) {
    open();
    // Both buttons are fetched before the tap and clicked again before time advances, while the
    // closing window still holds them.
    uikit::UiObject* back = win->GetChild("btnBack");
    uikit::UiObject* resume = win->GetChild("btnResume");
    tapOn(*back);
    EXPECT_EQ(backs, 1);
    EXPECT_TRUE(backSawClosing);
    // The step may change the scene, so it has to find the time running again.
    EXPECT_EQ(backSawTimeScale, 1.0);
    EXPECT_EQ(adCalls(), (std::vector<PauseCall>{ad("openAd"), ad("closeAd")}));
    // Taps that still reach the buttons during the closing animation change nothing.
    back->performClick();
    resume->performClick();
    play(0.3f);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(adCalls().size(), 2u);
    EXPECT_EQ(BaseWindow::OpenCount(), 0u);
}

TEST_F(PauseWinTest, AWindowOpenedOverItClosesTheInterstitialOnceAndTheTimeStaysFrozen) {
    BaseWindow::eventNameOnOpen = std::string(GameEvents::WINDOW_OPENED); // as start-up sets it
    open();
    // Any window would do here. A reward of 0 without a callback adds nothing else to watch.
    new CongratulationWin(CongratulationItemType::DIAMOND, 0);
    play(0.1f);
    EXPECT_EQ(adCalls(), (std::vector<PauseCall>{ad("openAd"), ad("closeAd")}));
    EXPECT_EQ(win->adPlaque, nullptr);
    // The interstitial gives way to the new window, but the pause window is still open beneath it,
    // so the battle stays stopped.
    EXPECT_EQ(timeScale(), 0.0);
    // Disposes both windows. The pause window has already dropped its plaque, so the call count
    // must stay at 2.
    BaseWindow::DisposeAll();
    EXPECT_EQ(adCalls().size(), 2u) << "closed once";
    EXPECT_EQ(timeScale(), 1.0);
    // The name is static and would outlast this test. The checks above are all EXPECTs, so a
    // failed one does not skip this reset.
    BaseWindow::eventNameOnOpen.clear();
}

TEST_F(PauseWinTest, AWindowDisposedAnyOtherWayStillGivesTheTimeBackAndClosesTheInterstitial) {
    open();
    BaseWindow::DisposeAll(); // a scene change or a shutdown
    EXPECT_EQ(timeScale(), 1.0);
    EXPECT_EQ(adCalls(), (std::vector<PauseCall>{ad("openAd"), ad("closeAd")}));
    EXPECT_EQ(backs, 0);
}

TEST_F(PauseWinTest, WithoutAdsThereIsNoInterstitialAndThePauseStillWorks) {
    GameCtrl::isAdEnabled = false;
    open();
    EXPECT_EQ(timeScale(), 0.0);
    EXPECT_TRUE(adCalls().empty());
    tapOn(*win->GetChild("btnResume"));
    EXPECT_EQ(timeScale(), 1.0);
    // Only openAd is ruled out; a closeAd without an open plaque is tolerated.
    for (const PauseCall& c : adCalls())
        EXPECT_NE(c.method, "openAd");
}

TEST_F(PauseWinTest, NoBodyMovesWhilePausedAndTheyFallOnceResumed) {
    engine::PhysicsWorld::install(engine());
    engine::GameObject& box = scene().createObject("box");
    box.transform().setPosition({0.0f, 5.0f, 0.0f});
    engine::ColliderDef shape;
    shape.shape = engine::ColliderShape::Box;
    box.addBehaviour<engine::Collider>(shape);
    box.addBehaviour<engine::Rigidbody>(engine::RigidbodyDef{1.0f, true, false});
    play(0.2f);
    const float before = box.transform().position().y;
    // Proves that the physics world really moves the box. Otherwise the check during the pause
    // would pass for a box that never falls.
    ASSERT_LT(before, 5.0f) << "the box falls before the pause";

    open();
    // Read after open(), so movement before the time stopped does not count. With no step taken
    // afterwards, the height must match exactly, without a tolerance.
    const float paused = box.transform().position().y;
    play(1.0f);
    EXPECT_EQ(box.transform().position().y, paused);

    tapOn(*win->GetChild("btnResume"));
    play(0.3f);
    EXPECT_LT(box.transform().position().y, paused - 0.1f);
}

// --- what the player sees ---

class PauseWinRenderTest : public testsupport::UiRenderFixture {
protected:
    engine::GlRenderer::Capture draw(const char* shot) {
        uikit::UiRoot& root = uikit::UiRoot::inst();
        // Ten frames of 1/60 s, about 0.17 s, so the picture shows the window after its updates
        // and not as just built.
        for (int i = 0; i < 10; ++i)
            root.update(1.0f / 60.0f);
        return drawFrame(shot);
    }
};

TEST_F(PauseWinRenderTest, DrawsTheLeaveAndResumeButtonsInTheirColoursOnThePanel) {
    engine::GameObject& camera = scene().createObject("Main Camera");
    camera.data() = {{"camera", {{"clearColor", {1, 1, 1, 1}}}}};
    for (const char* lang : {"cn", "en"}) {
        SCOPED_TRACE(lang);
        // The language is set before the window is built, so that its titles come out in that
        // language.
        GameCtrl::InitLanguage(lang);
        auto* w = new PauseWin({});
        const engine::GlRenderer::Capture c = draw((std::string("pause_") + lang).c_str());
        // The body (620 x 500) at (65, 417); the grey button at (50, 350) and the orange one at
        // (330, 350) of it, 240 x 96. Points near their left ends miss the titles.
        const glm::u8vec4 leave = at(c, 65 + 50 + 24, 417 + 350 + 48);
        // The sample is at (139, 815). Grey means the channels lie close together: blue within 40
        // of red, green within 30.
        EXPECT_NEAR(leave.r, leave.b, 40) << "grey";
        EXPECT_GT(leave.r, 130);
        EXPECT_LT(std::abs(int(leave.r) - int(leave.g)), 30);
        const glm::u8vec4 resume = at(c, 65 + 330 + 24, 417 + 350 + 48);
        EXPECT_GT(resume.r, 200) << "orange";
        // The channels are bytes but the sum is an int, so adding 120 cannot wrap at 255. A grey
        // of 150 would fail, since 150 is not above 270.
        EXPECT_GT(resume.r, resume.b + 120);
        EXPECT_GT(resume.g, resume.b + 40);
        // The point (375, 717) is halfway across the 620 wide body and 50 above the button row,
        // which starts at 767.
        const glm::u8vec4 panel = at(c, 65 + 310, 417 + 300);
        EXPECT_GT(panel.r, 230) << "the panel between them";
        EXPECT_GT(panel.g, 210);
        // The buttons carry their titles: white type on the orange button.
        int white = 0;
        // Samples every second pixel inside the orange button: 80 columns by 28 rows, 2240 points,
        // of which more than 20 must be white. Asking for over 235 in all three channels keeps the
        // orange out.
        for (float x = 65 + 330 + 40; x < 65 + 330 + 200; x += 2)
            for (float y = 417 + 370; y < 417 + 426; y += 2) {
                const glm::u8vec4 p = at(c, x, y);
                white += p.r > 235 && p.g > 235 && p.b > 235 ? 1 : 0;
            }
        EXPECT_GT(white, 20) << "the resume title";
        // Removes this window before the next language is drawn, so each picture holds one window.
        // w must not be used afterwards.
        w->CloseImmediate();
        BaseComponent::ReleaseDisposed();
    }
}

} // namespace
} // namespace Tankorb

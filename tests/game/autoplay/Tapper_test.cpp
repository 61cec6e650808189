// The player's finger in a headless engine: the UI frame driver gives the root the renderer's
// screen size and runs the hit test on the injected touches, so a requested tap clicks the
// button only through the engine's input, after the human delay, once the button stands still
// and can be tapped; a button that never can be is never touched.
#include "game/autoplay/Tapper.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Behaviour.h"
#include "game/ui/UIFrameDriver.h"
#include "support/UiFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiGraph.h"
#include "uikit/UiTween.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace Tankorb {
namespace {

using uikit::UiComponent;
using uikit::UiGraph;

// Runs the tapper every frame and notes the engine time of every click and press.
class TapperTestDriver : public engine::Behaviour {
public:
    Tapper* tapper = nullptr;
    void update() override {
        if (tapper)
            tapper->Update(engine::Engine::get().time().unscaledTime());
    }
};

class TapperTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        screen = std::make_shared<UiComponent>();
        screen->makeFullScreen();
        root().addChild(screen);
        button = std::make_shared<UiGraph>();
        button->setName("btnOK");
        button->setPosition(275, 600);
        button->setSize(200, 90);
        screen->addChild(button);
        button->onClick([this] { clickTimes.push_back(now()); });
        button->onPointerDown([this](uikit::UiPointerEvent& e) { pressPixels.push_back(e.screen); });
        engine::GameObject& ui = scene().createObject("UI");
        ui.addBehaviour<UIFrameDriver>();
        tapper.emplace(engine().input(), 17, timing);
        driver = &ui.addBehaviour<TapperTestDriver>();
        driver->tapper = &*tapper;
    }
    double now() { return engine().time().unscaledTime(); }

    Tapper::Timing timing = [] {
        Tapper::Timing t;
        t.delayMin = 0.3;
        t.delayMax = 0.5;
        t.hold = 0.05;
        t.stillFor = 0.1;
        t.giveUpAfter = 2.0;
        return t;
    }();
    std::shared_ptr<UiComponent> screen;
    std::shared_ptr<UiGraph> button;
    std::optional<Tapper> tapper;
    TapperTestDriver* driver = nullptr;
    std::vector<double> clickTimes;
    std::vector<glm::vec2> pressPixels;
};

TEST_F(TapperTest, ATapClicksTheButtonOnceThroughTheEnginesInputAfterTheHumanDelay) {
    runFrames(1);
    // Headless, the root has the null renderer's screen and the hit test works on it.
    EXPECT_EQ(root().screenSize(), engine().renderer().screenSize());
    const double asked = now();
    tapper->Tap(button, "ok");
    EXPECT_TRUE(tapper->Busy());
    runSeconds(timing.delayMin - 0.05);
    EXPECT_TRUE(clickTimes.empty()) << "tapped before a person would";
    runSeconds(1.0);
    ASSERT_EQ(clickTimes.size(), 1u);
    EXPECT_GE(clickTimes[0] - asked, timing.delayMin + timing.hold - 1e-6);
    EXPECT_LE(clickTimes[0] - asked, timing.delayMax + timing.hold + 0.1);
    EXPECT_FALSE(tapper->Busy());
    EXPECT_EQ(tapper->outcome(), Tapper::Outcome::Tapped);
    EXPECT_EQ(tapper->taps(), 1);
    ASSERT_EQ(pressPixels.size(), 1u);
    auto rect = TapFinder::ScreenRect(*button);
    ASSERT_TRUE(rect.has_value());
    EXPECT_TRUE(rect->contains(pressPixels[0]));
    EXPECT_EQ(tapper->lastPixel(), pressPixels[0]);
    // The finger is lifted: nothing stays pressed.
    EXPECT_FALSE(engine().input().pointerHeld());
}

TEST_F(TapperTest, AButtonThatCannotBeTappedIsNeverTouchedAndIsGivenUp) {
    button->setVisible(false);
    runFrames(1);
    tapper->Tap(button, "hidden");
    runSeconds(timing.giveUpAfter + 0.5);
    EXPECT_TRUE(clickTimes.empty());
    EXPECT_TRUE(pressPixels.empty());
    EXPECT_EQ(tapper->taps(), 0);
    EXPECT_FALSE(tapper->Busy());
    EXPECT_EQ(tapper->outcome(), Tapper::Outcome::GaveUp);
    EXPECT_FALSE(engine().input().pointerHeld());
}

TEST_F(TapperTest, AButtonThatBecomesTappableIsTappedThen) {
    button->setTouchable(false);
    runFrames(1);
    tapper->Tap(button, "later");
    runSeconds(1.0);
    EXPECT_TRUE(clickTimes.empty());
    button->setTouchable(true);
    const double enabled = now();
    runSeconds(0.5);
    ASSERT_EQ(clickTimes.size(), 1u);
    EXPECT_GE(clickTimes[0], enabled);
}

TEST_F(TapperTest, AMovingButtonIsTappedOnlyOnceItStandsStill) {
    runFrames(1);
    // The button slides in over a second, as a window body does when it opens.
    button->setX(-200);
    uikit::UiTween::to(*button, uikit::UiTween::Property::Position, glm::vec2(275, 600), 1.0f);
    const double start = now();
    tapper->Tap(button, "sliding");
    runSeconds(2.0);
    ASSERT_EQ(clickTimes.size(), 1u);
    EXPECT_GE(clickTimes[0] - start, 1.0 + timing.stillFor);
}

TEST_F(TapperTest, ATouchAtAPixelLandsThereOnlyWhereItReachesItsObject) {
    runFrames(1);
    const glm::vec2 inside = TapFinder::PixelOf(*button, {0.2f, 0.7f});
    tapper->TouchAt(button, inside, "shoot");
    runSeconds(0.5);
    ASSERT_EQ(pressPixels.size(), 1u);
    EXPECT_EQ(pressPixels[0], inside);

    // A box put over that pixel keeps the touch from happening.
    auto cover = std::make_shared<UiGraph>();
    cover->setPosition(button->position());
    cover->setSize(button->size());
    screen->addChild(cover);
    tapper->TouchAt(button, inside, "covered");
    runSeconds(timing.giveUpAfter + 0.5);
    EXPECT_EQ(pressPixels.size(), 1u);
    EXPECT_EQ(tapper->outcome(), Tapper::Outcome::GaveUp);
}

TEST_F(TapperTest, TheSameSeedTapsAtTheSameTimeAndPlace) {
    std::vector<double> delays;
    std::vector<glm::vec2> pixels;
    for (int run = 0; run < 2; ++run) {
        Tapper fresh(engine().input(), 5, timing);
        driver->tapper = &fresh;
        const double asked = now();
        clickTimes.clear();
        pressPixels.clear();
        fresh.Tap(button, "seeded");
        runSeconds(1.5);
        ASSERT_EQ(clickTimes.size(), 1u);
        delays.push_back(clickTimes[0] - asked);
        pixels.push_back(pressPixels[0]);
        driver->tapper = nullptr;
    }
    EXPECT_NEAR(delays[0], delays[1], 1.0 / 60.0 + 1e-9);
    EXPECT_EQ(pixels[0], pixels[1]);
}

} // namespace
} // namespace Tankorb

// The per-frame glue between the engine and the UI toolkit: screen size, pointer input, timers and
// the draw list, and the end-of-frame deletion of disposed windows.
#include "game/ui/UIFrameDriver.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "game/ui/BaseWindow.h"
#include "support/UiFixture.h"
#include "uikit/UiRoot.h"

#include <gtest/gtest.h>

namespace Tankorb {
namespace {

using nlohmann::json;

class ClickWin : public BaseWindow {
public:
    explicit ClickWin(int& clicks) {
        createUI(
            "Glue", "ClickWinUI",
            [this, &clicks] {
                GetChild("btnOk")->onClick([this, &clicks] {
                    ++clicks;
                    Close();
                });
            },
            true, false, false);
    }
};

class UIFrameDriverTest : public testsupport::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        json full = {
            {"size", {750, 1334}},
            {"children",
             {{{"type", "component"}, {"name", "win"}, {"src", "ui://Glue/Body"}, {"xy", {175, 517}}}}}};
        json body = {
            {"size", {400, 300}},
            {"children",
             {{{"type", "graph"}, {"name", "bg"}, {"size", {400, 300}}, {"shape", {{"color", "#336699"}}}},
              {{"type", "component"}, {"name", "btnOk"}, {"src", "ui://Glue/Btn"}, {"xy", {150, 200}}}}}};
        writePackage("Glue",
                     {{{"name", "ClickWinUI"}, {"type", "component"}, {"file", "ClickWinUI.json"}},
                      {{"name", "Body"}, {"type", "component"}, {"file", "Body.json"}},
                      {{"name", "Btn"}, {"type", "component"}, {"file", "Btn.json"}}},
                     {{"ClickWinUI.json", full},
                      {"Body.json", body},
                      {"Btn.json", {{"size", {100, 60}}, {"extension", "button"}}}});
        scene().createObject("UI").addBehaviour<UIFrameDriver>();
    }
};

TEST_F(UIFrameDriverTest, EveryFrameTheRootTakesTheScreenSizeAndHandsItsDrawListToTheRenderer) {
    runFrames(1);
    EXPECT_EQ(root().screenSize(), engine().renderer().screenSize());
    EXPECT_EQ(engine().renderer().uiDrawList(), &root().drawList());
    EXPECT_TRUE(root().drawList().empty());

    int clicks = 0;
    new ClickWin(clicks); // opened between frames: drawn in the next one
    runFrames(1);
    EXPECT_FALSE(root().drawList().empty());
}

TEST_F(UIFrameDriverTest, AClickAtTheButtonsScreenPositionClicksItAndTheClosedWindowGoesAtTheFramesEnd) {
    runFrames(1); // the root now has the renderer's 540 x 960 screen
    int clicks = 0;
    auto* w = new ClickWin(clicks);
    uikit::UiObject* btn = w->GetChild("btnOk");
    glm::vec2 miss = screenOf(*btn, {-20, 30});
    engine().input().injectPointerDown(miss.x, miss.y);
    engine().input().injectPointerUp(miss.x, miss.y);
    runFrames(1);
    EXPECT_EQ(clicks, 0);

    glm::vec2 at = screenOf(*btn, btn->size() * 0.5f);
    EXPECT_LT(at.x, 540.0f); // scaled to the small screen
    engine().input().injectPointerDown(at.x, at.y);
    runFrames(1);
    EXPECT_EQ(clicks, 0); // a click is a press and a release
    engine().input().injectPointerUp(at.x, at.y);
    runFrames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(BaseWindow::IsAlive(w)); // disposed in the handler, deleted at the end of the frame
    EXPECT_TRUE(root().drawList().empty());
}

TEST_F(UIFrameDriverTest, UiTimersRunOnTheFramesRealTimeAlsoWhenTheGameIsPaused) {
    BaseComponent c;
    int ticks = 0;
    c.doLoop(0.5f, [&] { ++ticks; });
    engine().time().setTimeScale(0.0);
    runSeconds(1.05);
    EXPECT_EQ(ticks, 2);
}

} // namespace
} // namespace Tankorb

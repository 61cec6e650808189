// The floating tip: its text, how long it stays, the fade-out, several tips at once, an empty
// text, and that it never blocks a tap on what lies below it.
#include "game/service/TipFloatWin.h"

#include "game/ui/BaseWindow.h"
#include "game/ui/LayerManager.h"
#include "support/ServiceUiFixture.h"
#include "uikit/UiButton.h"
#include "uikit/UiComponent.h"

#include <gtest/gtest.h>
#include <memory>

namespace Tankorb {
namespace {

class TipFloatWinTest : public testsupport::ServiceUiFixture {
protected:
    // The tip's text as shown, or "" when the tip is gone.
    static std::string shownText(TipFloatWin* tip) {
        if (!BaseWindow::IsAlive(tip) || tip->hasDispose)
            return {};
        uikit::UiObject* label = tip->GetChild("tip");
        return label ? label->text() : std::string();
    }
};

struct StayCase {
    float given;
    float expected;
};

TEST_F(TipFloatWinTest, StaysItsTimeThenFadesOutAndLeavesNothingBehind) {
    // The fade ("hide") takes 0.3 s after the stay.
    const StayCase cases[] = {{-1.0f, 1.0f}, {2.5f, 2.5f}, {0.5f, 0.5f}, {-4.0f, 1.0f}};
    for (const StayCase& c : cases) {
        SCOPED_TRACE(c.given);
        auto* tip = new TipFloatWin("Saved", c.given);
        EXPECT_FLOAT_EQ(tip->staySeconds, c.expected);
        ASSERT_EQ(layerCount(LayerManager::TopTop), 1);
        EXPECT_EQ(shownText(tip), "Saved");
        EXPECT_FALSE(tip->mask && tip->mask->visible()); // not modal: no shade

        runUi(c.expected - 0.05f);
        ASSERT_EQ(shownText(tip), "Saved");
        EXPECT_FLOAT_EQ(tip->win->alpha(), 1.0f);
        runUi(0.2f); // fading
        ASSERT_EQ(shownText(tip), "Saved");
        EXPECT_LT(tip->win->alpha(), 1.0f);
        runUi(0.2f);
        EXPECT_FALSE(BaseWindow::IsAlive(tip));
        EXPECT_EQ(layerCount(LayerManager::TopTop), 0);
        EXPECT_EQ(BaseWindow::OpenCount(), 0u);
    }
}

TEST_F(TipFloatWinTest, AnEmptyTextShowsNothingAndLeavesNoWindow) {
    auto* tip = new TipFloatWin("", 3.0f);
    EXPECT_TRUE(tip->hasDispose);
    EXPECT_EQ(layerCount(LayerManager::TopTop), 0);
    runUi(0.0f);
    EXPECT_FALSE(BaseWindow::IsAlive(tip));
    EXPECT_EQ(BaseWindow::OpenCount(), 0u);
}

TEST_F(TipFloatWinTest, SeveralTipsLiveOnTheirOwn) {
    auto* shortTip = new TipFloatWin("first", 0.5f);
    auto* longTip = new TipFloatWin("second", 2.0f);
    EXPECT_EQ(layerCount(LayerManager::TopTop), 2);
    runUi(1.0f);
    EXPECT_FALSE(BaseWindow::IsAlive(shortTip));
    EXPECT_EQ(shownText(longTip), "second");
    EXPECT_EQ(layerCount(LayerManager::TopTop), 1);
    runUi(1.5f);
    EXPECT_EQ(layerCount(LayerManager::TopTop), 0);
}

TEST_F(TipFloatWinTest, ATapOnTheTipReachesWhatLiesBelow) {
    auto button = std::make_shared<uikit::UiButton>();
    button->setSize(750, 1334);
    int clicks = 0;
    button->onClick([&clicks] { ++clicks; });
    LayerManager::getInst().getLayer(LayerManager::Window)->addChild(button);

    auto* tip = new TipFloatWin("a long message that covers the middle of the screen", 2.0f);
    const glm::vec2 middle = screenOf(*tip->win, tip->win->size() * 0.5f);
    EXPECT_EQ(root().hitTest(middle), button.get());
    tap(middle);
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace Tankorb

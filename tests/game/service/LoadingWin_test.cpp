// The loading window: the bar never shows less than 10 % nor more than all of it, it opens at
// 10 %, and it is a modal full-screen window without animations.
#include "game/service/LoadingWin.h"

#include "game/ui/BaseWindow.h"
#include "game/ui/LayerManager.h"
#include "support/ServiceUiFixture.h"
#include "uikit/UiProgressBar.h"

#include <gtest/gtest.h>
#include <limits>

namespace Tankorb {
namespace {

class LoadingWinTest : public testsupport::ServiceUiFixture {};

TEST_F(LoadingWinTest, OpensModalAtTenPercentWithoutAnimation) {
    auto* win = new LoadingWin();
    ASSERT_NE(win->progress, nullptr);
    EXPECT_EQ(layerCount(LayerManager::Window), 1);
    EXPECT_FLOAT_EQ(win->progress->ratio(), 0.1f);
    ASSERT_NE(win->mask, nullptr);
    EXPECT_TRUE(win->mask->visible());
    // No opening animation: the body is at full size from the first frame.
    EXPECT_EQ(win->win->scale(), glm::vec2(1.0f));
    // The backdrop swallows taps anywhere on the screen.
    const uikit::UiObject* hit = root().hitTest({10.0f, 10.0f});
    EXPECT_TRUE(hit && hit->isDescendantOf(win->mainView));
}

struct PercentCase {
    float percent;
    float shown;
};

TEST_F(LoadingWinTest, SetShowsThePercentButNeverBelowTenNorAboveAll) {
    const PercentCase cases[] = {
        {0.0f, 0.1f}, {0.05f, 0.1f},  {0.1f, 0.1f},
        {0.5f, 0.5f}, {0.93f, 0.93f}, {1.0f, 1.0f},
        {1.7f, 1.0f}, {-2.0f, 0.1f},  {std::numeric_limits<float>::quiet_NaN(), 0.1f}};
    auto* win = new LoadingWin();
    ASSERT_NE(win->progress, nullptr);
    const uikit::UiObject* bar = win->progress->getChild("bar");
    ASSERT_NE(bar, nullptr);
    const float fullWidth = 548.0f; // the bar's designed width in ProgressBar.json
    for (const PercentCase& c : cases) {
        SCOPED_TRACE(c.percent);
        win->Set(c.percent);
        EXPECT_FLOAT_EQ(win->progress->value(), win->progress->max() * c.shown);
        EXPECT_NEAR(bar->width(), fullWidth * c.shown, 0.5f); // the bar's width is whole units
    }
}

TEST_F(LoadingWinTest, CloseRemovesItAtOnce) {
    auto* win = new LoadingWin();
    win->Close();
    runUi(0.0f);
    EXPECT_FALSE(BaseWindow::IsAlive(win));
    EXPECT_EQ(layerCount(LayerManager::Window), 0);
}

} // namespace
} // namespace Tankorb

// The activation overlay: it plays its transition once, then goes and runs its callback once;
// disposed before the end, the callback never runs.
#include "game/menus/LabActivateUI.h"

#include "support/RewardUiFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiTransition.h"

#include <gtest/gtest.h>
#include <memory>

namespace Tankorb {
namespace {

class LabActivateUITest : public testsupport::RewardUiFixture {};

TEST_F(LabActivateUITest, PlaysItsTransitionOnceThenGoesAndRunsOnFinish) {
    int finished = 0;
    auto overlay = std::make_unique<LabActivateUI>([&] { ++finished; });
    ASSERT_NE(overlay->comp, nullptr);
    uikit::UiTransition* t0 = overlay->comp->getTransition("t0");
    ASSERT_NE(t0, nullptr);
    EXPECT_TRUE(t0->isPlaying());
    EXPECT_EQ(layerCount("Sprite"), 1);
    play(0.8f);
    EXPECT_EQ(finished, 0) << "not before the transition ends";
    EXPECT_FALSE(overlay->hasDispose);
    play(1.2f);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(overlay->hasDispose);
    EXPECT_EQ(layerCount("Sprite"), 0);
    play(2.0f);
    EXPECT_EQ(finished, 1) << "once";
}

TEST_F(LabActivateUITest, DisposedBeforeTheEndItNeverCallsBack) {
    int finished = 0;
    auto overlay = std::make_unique<LabActivateUI>([&] { ++finished; });
    play(0.3f);
    overlay->Dispose();
    play(3.0f);
    EXPECT_EQ(finished, 0);
}

} // namespace
} // namespace Tankorb

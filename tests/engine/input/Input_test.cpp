// Input: injected events take effect at the start of the next frame and hold for that frame.
#include "support/EngineFixture.h"

#include "engine/input/Input.h"

namespace {

class InputTest : public testsupport::EngineFixture {
protected:
    engine::Input& input() { return engine().input(); }
};

// Down and up each last a single frame, while held spans the frames from the press until the
// release: down in frame 1, only held in frame 2, up in frame 3, nothing in frame 4.
TEST_F(InputTest, PointerDownHeldUpAcrossFrames) {
    input().injectPointerDown(100, 200);
    EXPECT_FALSE(input().pointerDown()) << "not before the next frame";
    runFrames(1);
    EXPECT_TRUE(input().pointerDown());
    EXPECT_TRUE(input().pointerHeld());
    EXPECT_FALSE(input().pointerUp());
    EXPECT_EQ(input().pointerPosition(), glm::vec2(100, 200));
    EXPECT_EQ(input().pointerDownPosition(), glm::vec2(100, 200));

    input().injectPointerMove(110, 190);
    runFrames(1);
    EXPECT_FALSE(input().pointerDown());
    EXPECT_TRUE(input().pointerHeld());
    EXPECT_EQ(input().pointerPosition(), glm::vec2(110, 190));

    input().injectPointerUp(120, 180);
    runFrames(1);
    EXPECT_TRUE(input().pointerUp());
    EXPECT_FALSE(input().pointerHeld());
    runFrames(1);
    EXPECT_FALSE(input().pointerUp());
}

// Both edges are kept although the final state is released, so a tap shorter than a frame is not
// lost.
TEST_F(InputTest, AQuickTapWithinOneFrameIsBothDownAndUp) {
    input().injectPointerDown(5, 6);
    input().injectPointerUp(5, 6);
    input().injectPointerUp(5, 6); // a stray second up changes nothing
    runFrames(1);
    EXPECT_TRUE(input().pointerDown());
    EXPECT_TRUE(input().pointerUp());
    EXPECT_FALSE(input().pointerHeld());
}

// No release is injected for this key; the next frame alone clears it.
TEST_F(InputTest, BackKeyHoldsForOneFrame) {
    input().injectBackKey();
    runFrames(1);
    EXPECT_TRUE(input().backKeyPressed());
    runFrames(1);
    EXPECT_FALSE(input().backKeyPressed());
}

// The steps are signed and summed: 1.0 + 2.0 - 0.5 = 2.5.
TEST_F(InputTest, WheelNotchesOfAFrameAddUpAndHoldForThatFrameOnly) {
    input().injectWheel(1.0f);
    input().injectWheel(2.0f);
    input().injectWheel(-0.5f);
    EXPECT_EQ(input().wheelSteps(), 0.0f) << "not before the next frame";
    runFrames(1);
    EXPECT_FLOAT_EQ(input().wheelSteps(), 2.5f);
    runFrames(1);
    EXPECT_EQ(input().wheelSteps(), 0.0f);
}

TEST_F(InputTest, FocusChangesAreReportedOnce) {
    EXPECT_TRUE(input().hasFocus());
    input().injectFocus(false);
    input().injectFocus(false);
    // beginFrame() is called directly because its result is the list of focus changes. Focus
    // starts out true, so the first false is a change and the repeated one is not.
    auto changes = input().beginFrame();
    // The braces make a list with one element, false, not an empty list.
    EXPECT_EQ(changes, std::vector<bool>{false});
    EXPECT_FALSE(input().hasFocus());
}

} // namespace

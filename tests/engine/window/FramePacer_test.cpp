// The frame cap on a fake clock: short frames are held to the cap, long ones are not slowed
// further, and the cadence neither drifts nor rushes to catch up after a stall.
#include "engine/window/FramePacer.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct FakeClock {
    double now = 100.0;
    std::vector<double> sleeps;
};

TEST(FramePacerTest, HoldsShortFramesToTheCapAndLetsLongOnesThrough) {
    FakeClock clock;
    engine::FramePacer pacer(
        60.0, [&] { return clock.now; },
        [&](double s) {
            clock.sleeps.push_back(s);
            clock.now += s;
        });
    const double frame = 1.0 / 60.0;
    EXPECT_DOUBLE_EQ(pacer.waitNextFrame(), frame) << "the first frame counts as one frame";

    clock.now += 0.005; // a quick frame: the pacer sleeps out the rest
    EXPECT_NEAR(pacer.waitNextFrame(), frame, 1e-9);
    ASSERT_EQ(clock.sleeps.size(), 1u);
    EXPECT_NEAR(clock.sleeps[0], frame - 0.005, 1e-9);

    clock.now += 0.050; // a slow frame: no sleep, its real length is reported
    EXPECT_NEAR(pacer.waitNextFrame(), 0.050, 1e-9);
    EXPECT_EQ(clock.sleeps.size(), 1u);

    // After the stall the cadence restarts from now: the next quick frame is held to a whole
    // frame, not cut short to catch up.
    clock.now += 0.002;
    EXPECT_NEAR(pacer.waitNextFrame(), frame, 1e-9);
}

TEST(FramePacerTest, OversleepingDoesNotMakeTheRateDrift) {
    FakeClock clock;
    engine::FramePacer pacer(
        60.0, [&] { return clock.now; }, [&](double s) { clock.now += s + 0.001; }); // sleeps run 1 ms long
    const double start = clock.now;
    pacer.waitNextFrame();
    const int frames = 120;
    for (int i = 0; i < frames; ++i) {
        clock.now += 0.004;
        pacer.waitNextFrame();
    }
    // 120 frames at 60 fps take two seconds, give or take one oversleep, not 120 of them.
    EXPECT_NEAR(clock.now - start, 2.0, 0.0025);
}

TEST(FramePacerTest, NoCapNeverSleeps) {
    FakeClock clock;
    engine::FramePacer pacer(
        0.0, [&] { return clock.now; }, [&](double s) { clock.sleeps.push_back(s); });
    pacer.waitNextFrame();
    clock.now += 0.001;
    EXPECT_NEAR(pacer.waitNextFrame(), 0.001, 1e-12);
    EXPECT_TRUE(clock.sleeps.empty());
}

} // namespace

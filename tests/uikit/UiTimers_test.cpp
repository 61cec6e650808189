// The shared timers: they fire on time and as often as asked, run on unscaled time unless asked
// to follow the time scale, survive callbacks that add and remove timers, end with their owner,
// and keep going when a callback throws.
#include "support/UiFixture.h"

#include "uikit/UiTimers.h"

#include <stdexcept>

namespace {

class UiTimersTest : public testsupport::UiFixture {
protected:
    uikit::UiTimers& timers() { return root().timers(); }
    void run(int frames, float dt = 1.0f / 60.0f, float scale = 1.0f) {
        for (int i = 0; i < frames; ++i)
            timers().update(dt, scale);
    }
};

TEST_F(UiTimersTest, IntervalsFireOnTimeAndRepeatAsAsked) {
    const struct {
        float interval;
        int repeat;
        int frames; // of 1/60 s
        int calls;
    } cases[] = {
        {1.0f, 1, 59, 0},                      // not yet at 59/60 s
        {1.0f, 1, 60, 1},                      // at 1 s exactly, in spite of the float sum
        {1.0f, 1, 300, 1},                     // once only
        {0.5f, 3, 300, 3}, {0.5f, 0, 300, 10}, // endless
        {0.0f, 5, 10, 5},                      // every update, five times
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.interval << " x" << c.repeat << " over " << c.frames);
        int calls = 0;
        uikit::TimerId id = timers().add(c.interval, c.repeat, [&] { ++calls; });
        run(c.frames);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(timers().exists(id), c.repeat == 0 || c.calls < c.repeat);
        timers().clear();
    }
}

TEST_F(UiTimersTest, FiresAtMostOncePerUpdateAndCarriesAtMostOneInterval) {
    int calls = 0;
    timers().add(0.1f, 0, [&] { ++calls; });
    timers().update(1.0f / 3.0f, 1.0f); // a long frame: one call, not three
    EXPECT_EQ(calls, 1);
    run(1);
    EXPECT_EQ(calls, 2); // the interval carried over fires next
    run(4);
    EXPECT_EQ(calls, 2); // then the ordinary pace again
    run(2);
    EXPECT_EQ(calls, 3);
}

TEST_F(UiTimersTest, UnscaledByDefaultAndScaledWhenAsked) {
    int plain = 0, scaled = 0;
    timers().add(0.5f, 0, [&] { ++plain; });
    timers().add(
        0.5f, 0, [&] { ++scaled; }, nullptr, true);
    run(60, 1.0f / 60.0f, 0.0f); // a paused game
    EXPECT_EQ(plain, 2);
    EXPECT_EQ(scaled, 0);
    run(60, 1.0f / 60.0f, 0.5f);
    EXPECT_EQ(plain, 4);
    EXPECT_EQ(scaled, 1);
}

TEST_F(UiTimersTest, CallbacksMayRemoveAndAddTimers) {
    int a = 0, b = 0, added = 0;
    uikit::TimerId idB = 0;
    uikit::TimerId idA = timers().add(0.0f, 0, [&] {
        ++a;
        timers().remove(idB); // later in this same update: b must not run
        if (a == 1)
            timers().add(0.0f, 0, [&] { ++added; });
        timers().remove(idA); // itself
    });
    idB = timers().add(0.0f, 0, [&] { ++b; });
    run(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(added, 0); // starts with the next update
    run(2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(added, 2);
    EXPECT_EQ(timers().count(), 1u);
}

TEST_F(UiTimersTest, TimersEndWithTheirOwner) {
    auto owner = std::make_shared<uikit::UiComponent>();
    auto other = std::make_shared<uikit::UiComponent>();
    int calls = 0;
    timers().add(
        0.0f, 0, [&] { ++calls; }, owner.get());
    timers().addUpdate([&](float) { ++calls; }, owner.get());
    timers().add(
        0.0f, 0, [&] { ++calls; }, other.get());
    EXPECT_EQ(timers().count(), 3u);
    owner->dispose();
    EXPECT_EQ(timers().count(), 1u);
    run(1);
    EXPECT_EQ(calls, 1);
    other.reset(); // destroyed without dispose: the timer ends too
    run(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(timers().count(), 0u);
}

TEST_F(UiTimersTest, UpdateTimersGetTheFrameTime) {
    float total = 0.0f;
    timers().addUpdate([&](float dt) { total += dt; }, nullptr, true);
    run(10, 0.1f, 0.5f);
    EXPECT_NEAR(total, 0.5f, 1e-5f);
}

TEST_F(UiTimersTest, AThrowingCallbackIsLoggedAndOthersRun) {
    int calls = 0;
    timers().add(0.0f, 0, [] { throw std::runtime_error("boom"); });
    timers().add(0.0f, 0, [&] { ++calls; });
    run(2);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(logged("Exception in UI timer: boom"));
}

TEST_F(UiTimersTest, EmptyCallbacksAreRefused) {
    EXPECT_EQ(timers().add(1.0f, 1, nullptr), 0u);
    EXPECT_FALSE(timers().remove(12345));
    EXPECT_EQ(timers().count(), 0u);
}

} // namespace

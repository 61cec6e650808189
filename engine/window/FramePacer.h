// Holds the windowed frame loop to a frame rate cap (vsync alone is not enough: a window that is
// hidden or on a display with a higher rate would run faster). Frames are scheduled on a fixed
// cadence from the previous deadline, so short sleeps that overshoot do not make the rate drift;
// after a long frame the cadence restarts from now instead of rushing to catch up.
#pragma once

#include <functional>

namespace engine {

class FramePacer {
public:
    using NowFn = std::function<double()>;       // seconds on a steady clock
    using SleepFn = std::function<void(double)>; // sleeps that many seconds
    // Null functions use the steady clock and std::this_thread::sleep_for.
    explicit FramePacer(double maxFramesPerSecond = 60.0, NowFn now = {}, SleepFn sleep = {});
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    // Sleeps until the next frame is due and returns the real seconds since the previous call
    // (the frame length itself on the first call).
    double waitNextFrame();
    [[nodiscard]] double frameSeconds() const { return frameSeconds_; }

private:
    double frameSeconds_;
    NowFn now_;
    SleepFn sleep_;
    bool started_ = false;
    double last_ = 0.0;     // when the previous call returned
    double deadline_ = 0.0; // when the next frame is due
};

} // namespace engine

/*
 * Turns a frame rate cap into waits: a call sleeps up to the stored deadline, then moves that
 * deadline on by one frame length.
 */
#include "engine/window/FramePacer.h"

#include <chrono>
#include <thread>

namespace engine {

FramePacer::FramePacer(double maxFramesPerSecond, NowFn now, SleepFn sleep)
    : frameSeconds_(maxFramesPerSecond > 0.0 ? 1.0 / maxFramesPerSecond : 0.0), now_(std::move(now)),
      sleep_(std::move(sleep)) {
    if (!now_)
        now_ = [] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        };
    if (!sleep_)
        sleep_ = [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); };
}

double FramePacer::waitNextFrame() {
    double now = now_();
    if (!started_) {
        started_ = true;
        last_ = now;
        deadline_ = now + frameSeconds_;
        return frameSeconds_;
    }
    // With frames of 0.02 s and a deadline of 1.00, waking at 1.01 makes the next deadline 1.02,
    // while waking at 1.03 makes it 1.05.
    if (now < deadline_) {
        sleep_(deadline_ - now);
        now = now_();
    }
    // Behind by more than a frame: start the cadence again from now.
    deadline_ = now - deadline_ > frameSeconds_ ? now + frameSeconds_ : deadline_ + frameSeconds_;
    double elapsed = now - last_;
    last_ = now;
    return elapsed;
}

} // namespace engine

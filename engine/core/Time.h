// Frame time of the engine. All values are in seconds. "Scaled" values follow timeScale (0
// freezes game time, physics, timers and scaled waits); "unscaled" values run on regardless.
// Headless, real time is the virtual clock (a fixed length per frame); windowed, the wall clock.
// Only the engine's frame loop advances it (docs/frame-order.md).
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr double kFixedDeltaTime = 0.02;
    // Longest frame the loop accepts; a longer real gap (a stall, a debugger) counts as this.
    static constexpr double kMaximumDeltaTime = 1.0 / 3.0;

    Time() = default;
    Time(const Time&) = delete;
    Time& operator=(const Time&) = delete;

    // Scaled length of this frame; inside the fixed steps it is the fixed step instead.
    // (Each fixed step stands for kFixedDeltaTime of scaled time; the time scale changes how many
    // steps a frame runs, not their length.)
    [[nodiscard]] double deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    [[nodiscard]] double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    [[nodiscard]] double fixedDeltaTime() const { return kFixedDeltaTime; }
    // Scaled game time at the start of this frame (inside a fixed step: the time of that step).
    [[nodiscard]] double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    // Scaled game time reached by the fixed steps so far (the end of the current step inside one).
    [[nodiscard]] double fixedTime() const { return fixedTime_; }
    [[nodiscard]] double unscaledTime() const { return unscaledTime_; }
    // Seconds since the engine started. Headless this is the virtual clock (equal to
    // unscaledTime); windowed the loop keeps it on the wall clock.
    [[nodiscard]] double realtimeSinceStartup() const { return realtimeSinceStartup_; }
    // Number of the current frame: 0 before the first frame, 1 during the first.
    [[nodiscard]] uint64_t frameCount() const { return frameCount_; }
    [[nodiscard]] bool inFixedStep() const { return inFixedStep_; }

    [[nodiscard]] double timeScale() const { return timeScale_; }
    // Takes effect from the next frame; negative values count as 0.
    void setTimeScale(double scale) { timeScale_ = scale < 0.0 ? 0.0 : scale; }

    // --- driven by the frame loop only ---
    // Starts a frame that lasted `realSeconds` (clamped to [0, kMaximumDeltaTime]).
    void beginFrame(double realSeconds);
    void setRealtimeSinceStartup(double seconds) { realtimeSinceStartup_ = seconds; }
    void beginFixedStep() {
        fixedTime_ += kFixedDeltaTime;
        inFixedStep_ = true;
    }
    void endFixedStep() { inFixedStep_ = false; }

private:
    double deltaTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    double time_ = 0.0;
    double fixedTime_ = 0.0;
    double unscaledTime_ = 0.0;
    double realtimeSinceStartup_ = 0.0;
    double timeScale_ = 1.0;
    uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

} // namespace engine

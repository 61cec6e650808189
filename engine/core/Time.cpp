/*
 * Clamps before scaling, so a 2-second stall at time scale 0.5 advances game time by 1/6 second.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::beginFrame(double realSeconds) {
    ++frameCount_;
    unscaledDeltaTime_ = std::clamp(realSeconds, 0.0, kMaximumDeltaTime);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += unscaledDeltaTime_;
}

} // namespace engine

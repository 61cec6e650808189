// The readiness watcher of a rewarded-video placement: asks whether the video can be played
// (always yes while ads are disabled) and tells its owner only when the answer changes, so an SDK
// that answers "ready" on every check shows a button and sends its analytics event once.
// AutoRefresh() repeats the check every DELAY_TO_CHECK_READY seconds (the UI's shared timers, on
// unscaled time, so a paused battle keeps checking) until the watcher is disposed.
#pragma once

#include "game/ui/BaseComponent.h"

#include <functional>
#include <string>

namespace Tankorb {

class AD_VideoDetectReady : public BaseComponent {
public:
    enum class States { UNKNOWN = 0, READY = 1, NOT_READY = 2 };

    static constexpr float DELAY_TO_CHECK_READY = 2.0f;

    // Checks at once unless `checkAtOnce` is false (the video button assigns its watcher first and
    // then checks, so that its readiness handler already finds the watcher). `onAdReady` may run
    // inside this constructor.
    AD_VideoDetectReady(std::string adName, std::function<void(bool)> onAdReady, bool checkAtOnce = true);

    // The last check said ready.
    [[nodiscard]] bool isReady() const { return state == States::READY; }
    // Asks the SDK (or, with ads disabled, answers ready); an error counts as not ready and is
    // logged with the placement. When the answer differs from `state`, stores it and calls
    // onAdReady with it. An error of onAdReady is logged and swallowed.
    void checkReady();
    // Checks every DELAY_TO_CHECK_READY seconds from now on; a second call changes nothing.
    void AutoRefresh();

    std::string adName;
    States state = States::UNKNOWN;
    std::function<void(bool)> onAdReady;

private:
    uikit::TimerId refreshTimer_ = 0;
};

} // namespace Tankorb

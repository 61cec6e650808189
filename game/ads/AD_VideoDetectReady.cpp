/*
 * Turns repeated readiness checks into change notifications: each check reduces the answer to
 * READY or NOT_READY and calls the handler only when that differs from the stored state.
 */
#include "game/ads/AD_VideoDetectReady.h"

#include "engine/core/Log.h"
#include "game/ads/ADUtils.h"
#include "game/core/GameCtrl.h"

#include <exception>
#include <utility>

namespace Tankorb {

AD_VideoDetectReady::AD_VideoDetectReady(std::string adName, std::function<void(bool)> onAdReady,
                                         bool checkAtOnce)
    : adName(std::move(adName)), onAdReady(std::move(onAdReady)) {
    // The state starts as UNKNOWN, so this first check counts as a change whatever the answer, and
    // a not-ready placement is reported too.
    if (checkAtOnce)
        checkReady();
}

void AD_VideoDetectReady::checkReady() {
    if (hasDispose)
        return;
    bool ready = false;
    try {
        ready = !GameCtrl::isAdEnabled || ADUtils::IsAdReady(adName);
    } catch (const std::exception& e) {
        engine::logf("AD_VideoDetectReady: checkReady error, adName {}: {}", adName, e.what());
        ready = false;
    }
    const States next = ready ? States::READY : States::NOT_READY;
    if (next == state)
        return;
    // Stored before the handler runs, so isReady() called from inside it already gives the new
    // answer.
    state = next;
    if (!onAdReady)
        return;
    // A copy: the handler may dispose the watcher (its window closing), and with it this member.
    auto handler = onAdReady;
    try {
        handler(ready);
    } catch (const std::exception& e) {
        engine::logf("AD_VideoDetectReady: onAdReady error: {}", e.what());
    }
}

void AD_VideoDetectReady::AutoRefresh() {
    // A nonzero id means the loop already exists; a second one would double the checks.
    if (hasDispose || refreshTimer_ != 0)
        return;
    refreshTimer_ = doLoop(DELAY_TO_CHECK_READY, [this] { checkReady(); });
}

} // namespace Tankorb

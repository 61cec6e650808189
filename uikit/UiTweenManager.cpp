/*
 * Holds the running tweens and steps them by scaled or unscaled time. A tween that completes or is
 * killed is first only marked as finished; update() drops it after its loop, and killTarget() does
 * so when no update is running. Finished tweens can thus linger in the vector, which is why
 * hasTweens() and count() test isPlaying().
 */
#include "uikit/UiTweenManager.h"

#include "engine/core/Log.h"
#include "uikit/UiTween.h"

#include <algorithm>
#include <exception>

namespace uikit {

void UiTweenManager::add(std::shared_ptr<UiTween> tween) {
    if (tween)
        tweens_.push_back(std::move(tween));
}

void UiTweenManager::killTarget(const UiObject* target, bool complete) {
    // Killing with complete runs callbacks, which may add tweens: walk a snapshot.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n && i < tweens_.size(); ++i) {
        // This copy keeps the tween alive if a callback changes the vector.
        std::shared_ptr<UiTween> t = tweens_[i];
        if (t->belongsTo(target))
            t->kill(complete);
    }
    // Erasing during update() would shift the entries under its index, so finished tweens wait
    // there for its own erase.
    if (!updating_)
        tweens_.erase(
            std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->isPlaying(); }),
            tweens_.end());
}

bool UiTweenManager::hasTweens(const UiObject* target) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [target](const auto& t) {
        return t->isPlaying() && t->belongsTo(target) && !t->targetGone();
    });
}

size_t UiTweenManager::count() const {
    return size_t(std::count_if(tweens_.begin(), tweens_.end(),
                                [](const auto& t) { return t->isPlaying() && !t->targetGone(); }));
}

void UiTweenManager::clear() {
    for (auto& t : tweens_)
        t->kill(false);
    tweens_.clear();
}

void UiTweenManager::update(float unscaledSeconds, float timeScale) {
    updating_ = true;
    const float unscaled = std::max(0.0f, unscaledSeconds);
    // A time scale of 0 gives scaled tweens steps of 0, so they hold still while unscaled ones run
    // on.
    const float scaled = unscaled * std::max(0.0f, timeScale);
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        // A callback may add tweens and so move the vector: hold this one by value.
        std::shared_ptr<UiTween> t = tweens_[i];
        try {
            t->advance(t->useTimeScale() ? scaled : unscaled);
        } catch (const std::exception& e) {
            engine::logf("Exception in UI tween: {}", e.what());
            // Ends a tween whose onUpdate threw, so it is not run again in the next update.
            t->kill(false);
        }
    }
    updating_ = false;
    tweens_.erase(
        std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->isPlaying(); }),
        tweens_.end());
}

} // namespace uikit

// The tweens that run in UiRoot::update(). Tweens added while the manager updates start in the
// next update. An exception from a tween's callback is logged and the tween is dropped.
#pragma once

#include <memory>
#include <vector>

namespace uikit {

class UiObject;
class UiTween;

class UiTweenManager {
public:
    UiTweenManager() = default;
    UiTweenManager(const UiTweenManager&) = delete;
    UiTweenManager& operator=(const UiTweenManager&) = delete;

    void add(std::shared_ptr<UiTween> tween);
    // Kills the tweens of `target` (see UiTween::kill).
    void killTarget(const UiObject* target, bool complete = false);
    [[nodiscard]] bool hasTweens(const UiObject* target) const;
    // Tweens still playing.
    [[nodiscard]] size_t count() const;
    void clear();

    void update(float unscaledSeconds, float timeScale);

private:
    std::vector<std::shared_ptr<UiTween>> tweens_;
    bool updating_ = false;
};

} // namespace uikit

// The flight of a lab-task reward into the bottle counter: a copy of the counter's "icon" picture
// (same picture, fill and size) appears centred on the reward's picture and moves onto the
// counter's icon in `duration` seconds, across with a back-in ease and down (or up) linearly.
// When it lands the copy goes, "Sound_diamondUp" plays and "Effect_currencyUp_1" bursts over
// the icon. The copy flies on the layer "Top", above the screens.
//
//   AddComp(new LabTaskGetAwardAnim(energyCount, info));   // ends with its owner at the latest
//
// Disposing kills both tweens and removes the copy and the effect.
#pragma once

#include "game/ui/BaseComponent.h"

#include <memory>

namespace uikit {
class UiObject;
class UiTween;
} // namespace uikit

namespace Tankorb {

class LabGraphModel;
struct LabTaskAwardInfo;

class LabTaskGetAwardAnim : public BaseComponent {
public:
    // The UI size of the graph the burst shows in, and its UI scale.
    static constexpr float EFFECT_SIZE = 200.0f;
    static constexpr float EFFECT_SCALE = 120.0f;
    // Seconds after the landing until the burst is over and the animation disposes itself.
    static constexpr float EFFECT_SECONDS = 0.8f;

    // `labBottle` is the bottle counter (its child "icon" is the target); `info.bottle` is where
    // the copy starts. Neither is owned; both must be alive now (the flight reads them once, and
    // keeps the counter only through a weak reference).
    LabTaskGetAwardAnim(uikit::UiObject* labBottle, const LabTaskAwardInfo& info);
    ~LabTaskGetAwardAnim() override;

    // Whether the copy has landed.
    [[nodiscard]] bool landed() const { return landed_; }

    void Dispose() override;

    float duration = 1.0f;
    std::shared_ptr<uikit::UiTween> tx;
    std::shared_ptr<uikit::UiTween> ty;
    // The flying copy (shown on the layer "Top") and the graph of the burst, while they exist.
    std::shared_ptr<uikit::UiObject> copy;
    std::shared_ptr<uikit::UiObject> effectGraph;

private:
    void onLand();

    std::weak_ptr<uikit::UiObject> counterIcon_;
    LabGraphModel* effects_ = nullptr; // a child component
    bool landed_ = false;
};

} // namespace Tankorb

// The animated hand of a tutorial tip (the tip's child "hand"): its transition "hit" (the hand
// taps once) plays at once and again every HIT_INTERVAL seconds until the component is disposed.
#pragma once

#include "game/ui/BaseComponent.h"

namespace uikit {
class UiTransition;
}

namespace Tankorb {

class GuideHand : public BaseComponent {
public:
    static constexpr float HIT_INTERVAL = 1.2f;

    // Keeps `obj` alive until disposed; a null object or one without "hit" does nothing.
    explicit GuideHand(uikit::UiObject* obj);

    void Dispose() override;

    // The child's transition "hit" (owned by the child), or null.
    uikit::UiTransition* handHit = nullptr;
    // How many times "hit" was started.
    int hits = 0;
};

} // namespace Tankorb

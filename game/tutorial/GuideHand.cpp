/*
 * Replays the child's "hit" transition from a timer loop that the constructor starts and Dispose()
 * ends.
 */
#include "game/tutorial/GuideHand.h"

#include "uikit/UiComponent.h"
#include "uikit/UiTransition.h"

namespace Tankorb {

GuideHand::GuideHand(uikit::UiObject* obj_) : BaseComponent(obj_) {
    handHit = comp ? comp->getTransition("hit") : nullptr;
    if (!handHit)
        return;
    doLoopBegin(HIT_INTERVAL, [this] {
        if (hasDispose || !handHit)
            return;
        handHit->play();
        ++hits;
    });
}

void GuideHand::Dispose() {
    if (hasDispose)
        return;
    clearAllTime();
    if (handHit)
        handHit->stop();
    // Dropped before the base disposal, because the transition belongs to the child.
    handHit = nullptr;
    BaseComponent::Dispose();
}

} // namespace Tankorb

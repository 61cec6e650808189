/*
 * Opens the lab-activate step over the control its caller's finder returns.
 */
#include "game/tutorial/GuideUI_Main_LabActivate.h"

#include "game/tutorial/GuideUI_Main_LabActivateTip.h"

#include <utility>

namespace Tankorb {

GuideUI_Main_LabActivate::GuideUI_Main_LabActivate(TargetFn targetFn) {
    // Stored ahead of createOverlay() so that building can use it.
    target = std::move(targetFn);
    createOverlay("GuideUI_Main_LabActivate");
}

BaseSprite* GuideUI_Main_LabActivate::createTip() {
    return new GuideUI_Main_LabActivateTip(this);
}

} // namespace Tankorb

/*
 * Opens the laboratory step from a caller's finder, stored before the overlay is created, and
 * supplies its tip.
 */
#include "game/tutorial/GuideUI_Main_LabOpen.h"

#include "game/tutorial/GuideUI_Main_LabOpenTip.h"

#include <utility>

namespace Tankorb {

GuideUI_Main_LabOpen::GuideUI_Main_LabOpen(TargetFn targetFn) {
    target = std::move(targetFn);
    createOverlay("GuideUI_Main_LabOpen");
}

BaseSprite* GuideUI_Main_LabOpen::createTip() {
    return new GuideUI_Main_LabOpenTip(this);
}

} // namespace Tankorb

/*
 * Marks the first lab task row and lets btnOK move the tutorial on.
 */
#include "game/tutorial/GuideUI_Main_LabTask.h"

#include "game/tutorial/GuideTipLayout.h"
#include "game/tutorial/PlayerGuide.h"
#include "uikit/UiObject.h"

#include <utility>

namespace Tankorb {

GuideUI_Main_LabTask::GuideUI_Main_LabTask(AreaFn areaFn) : area_(std::move(areaFn)) {
    createOverlay("GuideUI_Main_LabTask");
}

void GuideUI_Main_LabTask::onUIComlete() {
    GuideBaseUI::onUIComlete();
    if (hasDispose)
        return;
    if (uikit::UiObject* ok = GetChild("btnOK"))
        ok->onClick([] { PlayerGuide::CheckNextGuide({}); });
}

void GuideUI_Main_LabTask::placeMarkedArea() {
    if (!area_ || !op)
        return;
    const Area area = area_();
    // With no row the area is empty and the hole keeps its current place; otherwise a 600 by 100
    // row gets a 620 by 120 hole.
    if (area.size.x > 0.0f && area.size.y > 0.0f)
        placeOver(op, area, GUIDE_AREA_MARGIN);
    // The line on tasks beside the row, inside the screen.
    GuideTipLayout::Place(comp, op);
}

} // namespace Tankorb

// The tutorial step "the lab tasks": the hole over the lab task screen's first task row (the
// list's guide area, LabTaskList::getGuideArea, GUIDE_AREA_MARGIN units larger on every side)
// and a line on what tasks pay. The hole only shows the row: the step ends with the overlay's
// own button "btnOK", which asks the tutorial to go on. No tip panel.
#pragma once

#include "game/tutorial/GuideBaseUI.h"

namespace Tankorb {

class GuideUI_Main_LabTask : public GuideBaseUI {
public:
    static constexpr float GUIDE_AREA_MARGIN = 10.0f;

    // `areaFn` gives the first row's rectangle in global coordinates (empty: no row).
    explicit GuideUI_Main_LabTask(AreaFn areaFn);

protected:
    void onUIComlete() override;
    void placeMarkedArea() override;

private:
    AreaFn area_;
};

} // namespace Tankorb

// The tutorial step "open the laboratory": the hole over the main screen's laboratory button; a tap there goes to the button, which ends the step ("GUIDE_DONE").
#pragma once

#include "game/tutorial/GuideBaseUI.h"

namespace Tankorb {

class GuideUI_Main_LabOpen : public GuideBaseUI {
public:
    // `targetFn` finds the control the step points at (see GuideBaseUI::TargetFn).
    explicit GuideUI_Main_LabOpen(TargetFn targetFn);

protected:
    BaseSprite* createTip() override;
};

} // namespace Tankorb

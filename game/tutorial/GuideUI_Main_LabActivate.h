// The tutorial step "activate a lab": the hole over the open laboratory window's activate button ("btnGetTask"), which ends the step when tapped.
#pragma once

#include "game/tutorial/GuideBaseUI.h"

namespace Tankorb {

class GuideUI_Main_LabActivate : public GuideBaseUI {
public:
    // `targetFn` finds the control the step points at (see GuideBaseUI::TargetFn).
    explicit GuideUI_Main_LabActivate(TargetFn targetFn);

protected:
    BaseSprite* createTip() override;
};

} // namespace Tankorb

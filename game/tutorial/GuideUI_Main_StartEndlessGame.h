// The tutorial step "start the endless mode" (shown only with the cash layer on): the hole over
// the main screen's endless button ("btnEndless"), which ends the step when tapped.
#pragma once

#include "game/tutorial/GuideBaseUI.h"

namespace Tankorb {

class GuideUI_Main_StartEndlessGame : public GuideBaseUI {
public:
    // `targetFn` finds the endless button in use (see GuideBaseUI::TargetFn).
    explicit GuideUI_Main_StartEndlessGame(TargetFn targetFn);

protected:
    BaseSprite* createTip() override;
};

} // namespace Tankorb

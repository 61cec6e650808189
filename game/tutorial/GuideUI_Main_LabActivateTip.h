// The tip of the lab-activate step: the hand on the activate button and a line about lab tasks.
#pragma once

#include "game/tutorial/GuideUI_Main_LabActivate.h"
#include "game/tutorial/GuideBaseUITip.h"

namespace Tankorb {

class GuideUI_Main_LabActivateTip : public GuideBaseUITip<GuideUI_Main_LabActivate> {
public:
    explicit GuideUI_Main_LabActivateTip(GuideUI_Main_LabActivate* overlay);
};

} // namespace Tankorb

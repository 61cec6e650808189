// The tip of the laboratory-open step: the hand on the laboratory button and a line about what the laboratory gives.
#pragma once

#include "game/tutorial/GuideUI_Main_LabOpen.h"
#include "game/tutorial/GuideBaseUITip.h"

namespace Tankorb {

class GuideUI_Main_LabOpenTip : public GuideBaseUITip<GuideUI_Main_LabOpen> {
public:
    explicit GuideUI_Main_LabOpenTip(GuideUI_Main_LabOpen* overlay);
};

} // namespace Tankorb

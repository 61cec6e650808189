// The tip of the first-shot step: the hand in the shooting area and a line on how to aim.
#pragma once

#include "game/tutorial/GuideUI_Battle_Shoot.h"
#include "game/tutorial/GuideBaseUITip.h"

namespace Tankorb {

class GuideUI_Battle_ShootTip : public GuideBaseUITip<GuideUI_Battle_Shoot> {
public:
    explicit GuideUI_Battle_ShootTip(GuideUI_Battle_Shoot* overlay);
};

} // namespace Tankorb

// The tip of the bomb step: the hand on the bomb and a line about explosive goals.
#pragma once

#include "game/tutorial/GuideUI_Battle_ShootBomb.h"
#include "game/tutorial/GuideBaseUITip.h"

namespace Tankorb {

class GuideUI_Battle_ShootBombTip : public GuideBaseUITip<GuideUI_Battle_ShootBomb> {
public:
    explicit GuideUI_Battle_ShootBombTip(GuideUI_Battle_ShootBomb* overlay);
};

} // namespace Tankorb

// The HUD's tutorial hook (normal mode only). Every "GUIDE_NEXT" closes the step that is open
// ("GUIDE_DONE"), then, in the normal mode, asks for the battle step to open. Choosing the step
// (which chapters teach what, what is done) belongs to the tutorial's model, which this hook does
// not hold yet: until it is there no step opens, and the hook sends nothing beyond "GUIDE_DONE".
// The HUD offers the steps what they point at: the skill button with its energy fill for the
// skill step (BattleUI_BtnSkill::SetEnergyFullForGuide), the shot counter and the shooting area.
#pragma once

#include "game/ui/BaseComponent.h"

namespace Tankorb {

class BattleUI_Guide : public BaseComponent {
public:
    BattleUI_Guide();

private:
    void onGuideNext();
};

} // namespace Tankorb

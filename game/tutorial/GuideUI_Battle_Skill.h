// The skill step (level 1, chapter 5, the gauge filled for it): the hole over the HUD's skill
// button; a tap there goes to the button, whose skill ends the step.
#pragma once

#include "game/tutorial/GuideUI_Battle.h"

namespace Tankorb {

class GuideUI_Battle_Skill : public GuideUI_Battle {
public:
    // `skillButton` finds the HUD's skill button (see GuideBaseUI::TargetFn).
    GuideUI_Battle_Skill(uikit::UiObject* chapterPanel, TargetFn skillButton);

protected:
    BaseSprite* createTip() override;
};

} // namespace Tankorb

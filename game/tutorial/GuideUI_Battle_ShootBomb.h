// The bomb step (chapter 75): the hole over the bomb as designed ("op", not touchable: a tap in it
// fires at the bomb, and the shot ends the step).
#pragma once

#include "game/tutorial/GuideUI_Battle.h"

namespace Tankorb {

class GuideUI_Battle_ShootBomb : public GuideUI_Battle {
public:
    explicit GuideUI_Battle_ShootBomb(uikit::UiObject* chapterPanel);

protected:
    BaseSprite* createTip() override;
};

} // namespace Tankorb

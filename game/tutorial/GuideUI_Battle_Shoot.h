// The first-shot step: the hole over the shooting area as designed ("op", not touchable, so a tap
// inside it reaches the HUD's shooting area and fires; the shot ends the step), and the invisible
// area "opAmmo" over the HUD's shot counter (OP_AMMO_MARGIN units larger on every side).
#pragma once

#include "game/tutorial/GuideUI_Battle.h"

namespace Tankorb {

class GuideUI_Battle_Shoot : public GuideUI_Battle {
public:
    static constexpr float OP_AMMO_MARGIN = 5.0f;

    // `ammoCounter` finds the HUD's shot counter (see GuideBaseUI::TargetFn).
    GuideUI_Battle_Shoot(uikit::UiObject* chapterPanel, TargetFn ammoCounter);

    // The child "opAmmo".
    uikit::UiObject* opAmmo = nullptr;

protected:
    void onUIComlete() override;
    void placeMarkedArea() override;
    BaseSprite* createTip() override;

private:
    TargetFn ammoCounter_;
};

} // namespace Tankorb

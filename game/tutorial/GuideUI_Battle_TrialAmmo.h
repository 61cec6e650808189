// The trial-ammunition card (steps 10 to 13): the shade over the whole battle and a card with
// the picture of one shell kind ("ammo") and its description ("desc"). A tap anywhere loads that
// kind into the battle (BattleCtrl's ammunition in use) and goes on with the tutorial. A kind
// the configuration lacks shows nothing and goes on at once.
#pragma once

#include "game/tutorial/GuideUI_Battle.h"

namespace Tankorb {

class GuideUI_Battle_TrialAmmo : public GuideUI_Battle {
public:
    GuideUI_Battle_TrialAmmo(uikit::UiObject* chapterPanel, int ammoId);

    int ammoId = 0;

protected:
    void onUIComlete() override;

private:
    void onTap();
};

} // namespace Tankorb

/*
 * Adds to the shooting step a second, invisible area, "opAmmo", kept over the ammo counter by the
 * placement that also serves "op".
 */
#include "game/tutorial/GuideUI_Battle_Shoot.h"

#include "game/tutorial/GuideUI_Battle_ShootTip.h"
#include "uikit/UiObject.h"

#include <utility>

namespace Tankorb {

GuideUI_Battle_Shoot::GuideUI_Battle_Shoot(uikit::UiObject* chapterPanel, TargetFn ammoCounter)
    : GuideUI_Battle(chapterPanel), ammoCounter_(std::move(ammoCounter)) {
    createOverlay("GuideUI_Battle_Shoot");
}

void GuideUI_Battle_Shoot::onUIComlete() {
    // Must be found before the base call below, whose first Refresh() already reaches
    // placeMarkedArea() and places it.
    opAmmo = GetChild("opAmmo");
    if (opAmmo) {
        opAmmo->setAlpha(0.0f);
        opAmmo->setTouchable(false);
    }
    GuideUI_Battle::onUIComlete();
}

void GuideUI_Battle_Shoot::placeMarkedArea() {
    GuideUI_Battle::placeMarkedArea(); // "op" stays as designed
    if (ammoCounter_)
        placeOver(opAmmo, ammoCounter_(), OP_AMMO_MARGIN);
}

BaseSprite* GuideUI_Battle_Shoot::createTip() {
    return new GuideUI_Battle_ShootTip(this);
}

} // namespace Tankorb

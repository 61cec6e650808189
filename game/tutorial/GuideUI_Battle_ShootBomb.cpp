/*
 * Builds the bomb step's overlay by name on the chapter panel and supplies, through createTip(), a
 * tip bound to it.
 */
#include "game/tutorial/GuideUI_Battle_ShootBomb.h"

#include "game/tutorial/GuideUI_Battle_ShootBombTip.h"

namespace Tankorb {

GuideUI_Battle_ShootBomb::GuideUI_Battle_ShootBomb(uikit::UiObject* chapterPanel) : GuideUI_Battle(chapterPanel) {
    createOverlay("GuideUI_Battle_ShootBomb");
}

BaseSprite* GuideUI_Battle_ShootBomb::createTip() {
    return new GuideUI_Battle_ShootBombTip(this);
}

} // namespace Tankorb

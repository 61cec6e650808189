/*
 * Binds the bomb step's tip to its overlay and creates its panel by name.
 */
#include "game/tutorial/GuideUI_Battle_ShootBombTip.h"

namespace Tankorb {

GuideUI_Battle_ShootBombTip::GuideUI_Battle_ShootBombTip(GuideUI_Battle_ShootBomb* overlay) : GuideBaseUITip(overlay) {
    createTip("GuideUI_Battle_ShootBombTip");
}

} // namespace Tankorb

/*
 * Ties the first-shot tip to its overlay and creates its panel.
 */
#include "game/tutorial/GuideUI_Battle_ShootTip.h"

namespace Tankorb {

GuideUI_Battle_ShootTip::GuideUI_Battle_ShootTip(GuideUI_Battle_Shoot* overlay) : GuideBaseUITip(overlay) {
    createTip("GuideUI_Battle_ShootTip");
}

} // namespace Tankorb

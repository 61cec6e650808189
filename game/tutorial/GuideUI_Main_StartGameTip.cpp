/*
 * Binds the start step's tip to its overlay and creates the panel.
 */
#include "game/tutorial/GuideUI_Main_StartGameTip.h"

namespace Tankorb {

GuideUI_Main_StartGameTip::GuideUI_Main_StartGameTip(GuideUI_Main_StartGame* overlay) : GuideBaseUITip(overlay) {
    createTip("GuideUI_Main_StartGameTip");
}

} // namespace Tankorb

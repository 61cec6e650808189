/*
 * Creates the lab-activate tip's panel by name, bound to the step's overlay.
 */
#include "game/tutorial/GuideUI_Main_LabActivateTip.h"

namespace Tankorb {

GuideUI_Main_LabActivateTip::GuideUI_Main_LabActivateTip(GuideUI_Main_LabActivate* overlay) : GuideBaseUITip(overlay) {
    createTip("GuideUI_Main_LabActivateTip");
}

} // namespace Tankorb

/*
 * Creates the laboratory-open tip's panel and binds it to its overlay.
 */
#include "game/tutorial/GuideUI_Main_LabOpenTip.h"

namespace Tankorb {

GuideUI_Main_LabOpenTip::GuideUI_Main_LabOpenTip(GuideUI_Main_LabOpen* overlay) : GuideBaseUITip(overlay) {
    createTip("GuideUI_Main_LabOpenTip");
}

} // namespace Tankorb

/*
 * Creates the endless step's tip and fills its bubble from the game strings.
 */
#include "game/tutorial/GuideUI_Main_StartEndlessGameTip.h"

#include "game/i18n/GameStrings.h"

namespace Tankorb {

GuideUI_Main_StartEndlessGameTip::GuideUI_Main_StartEndlessGameTip(GuideUI_Main_StartEndlessGame* overlay)
    : GuideBaseUITip(overlay) {
    createTip("GuideUI_Main_StartEndlessGameTip");
}

void GuideUI_Main_StartEndlessGameTip::onUIComlete() {
    // Set before the base step runs, so that it finds the final text.
    if (uikit::UiObject* text = GetChild("tip"))
        text->setText(GameStrings::Get("tipGuideStartEndless"));
    GuideBaseUITip::onUIComlete();
}

} // namespace Tankorb

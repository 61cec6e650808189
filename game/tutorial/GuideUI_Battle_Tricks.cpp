#include "game/tutorial/GuideUI_Battle_Tricks.h"

#include "game/tutorial/PlayerGuide.h"
#include "uikit/UiObject.h"

namespace Tankorb {

GuideUI_Battle_Tricks::GuideUI_Battle_Tricks() {
    createOverlay("GuideUI_Battle_Tricks");
}

void GuideUI_Battle_Tricks::onUIComlete() {
    GuideBaseUI::onUIComlete();
    if (hasDispose || !mainView)
        return;
    // A tap anywhere (the overlay is opaque) goes on with the tutorial.
    mainView->onClick([] { PlayerGuide::CheckNextGuide({}); });
}

} // namespace Tankorb

#include "game/tutorial/GuideUI_Battle_Goal.h"

#include "game/tutorial/PlayerGuide.h"
#include "uikit/UiObject.h"

namespace Tankorb {

GuideUI_Battle_Goal::GuideUI_Battle_Goal(uikit::UiObject* chapterPanel) : GuideUI_Battle(chapterPanel) {
    createOverlay("GuideUI_Battle_Goal");
}

void GuideUI_Battle_Goal::onUIComlete() {
    GuideUI_Battle::onUIComlete();
    if (hasDispose || !mainView)
        return;
    // A tap anywhere (the overlay is opaque) goes on with the tutorial.
    mainView->onClick([] { PlayerGuide::CheckNextGuide({}); });
}

} // namespace Tankorb

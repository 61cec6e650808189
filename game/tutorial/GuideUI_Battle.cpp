/*
 * Hides the chapter panel once the base has set the overlay up and shows it again in Dispose().
 */
#include "game/tutorial/GuideUI_Battle.h"

#include "uikit/UiObject.h"

namespace Tankorb {

GuideUI_Battle::GuideUI_Battle(uikit::UiObject* chapterPanel) {
    if (chapterPanel)
        chapterPanel_ = chapterPanel->shared_from_this();
}

void GuideUI_Battle::onUIComlete() {
    GuideBaseUI::onUIComlete();
    if (hasDispose)
        return;
    if (const auto panel = chapterPanel_.lock(); panel && panel->visible()) {
        panel->setVisible(false);
        // Set only when this overlay did the hiding, so a panel that was already hidden stays
        // hidden afterwards.
        panelHidden_ = true;
    }
}

void GuideUI_Battle::Dispose() {
    if (hasDispose)
        return;
    if (const auto panel = chapterPanel_.lock(); panel && panelHidden_ && !panel->isDisposed())
        panel->setVisible(true);
    panelHidden_ = false;
    GuideBaseUI::Dispose();
}

} // namespace Tankorb

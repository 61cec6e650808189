/*
 * Fills a small announcement window from its own copy of a fortress Info once the UI has been
 * created, and plays the inform sound.
 */
#include "game/menus/NewLvChengWin.h"

#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "game/core/TankorbUI.h"
#include "uikit/UiObject.h"

#include <string>

namespace Tankorb {

// The Info is copied because onUIComplete and the button read the window long after the caller's
// reference may have ended.
NewLvChengWin::NewLvChengWin(const PlayerLvCheng::Info& info_) : info(info_) {
    createUI(
        "Tankorb", "NewLvChengWinUI", [this] { onUIComplete(); }, true, true, true);
}

void NewLvChengWin::onUIComplete() {
    GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_INFORM));
    // The row is DataConfig's; an Info without one (ids not contiguous) shows the window empty.
    if (const DOLvCheng* row = info.lvCheng) {
        if (uikit::UiObject* show = GetChild("show"))
            show->setIcon(TankorbUI::UI_ItemUrl(row->icon));
        if (uikit::UiObject* name = GetChild("name"))
            name->setText(row->name());
    }
    // Bound outside the row check, so that a window without a row can still be closed.
    if (uikit::UiObject* ok = GetChild("btnOK"))
        ok->onClick([this] { Close(); });
}

} // namespace Tankorb

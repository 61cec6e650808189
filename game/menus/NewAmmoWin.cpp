#include "game/menus/NewAmmoWin.h"

#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "game/core/TankorbUI.h"
#include "game/menus/TanksWin.h"
#include "uikit/UiObject.h"

#include <string>

namespace Tankorb {

NewAmmoWin::NewAmmoWin(const PlayerPaoDan::Info& info_) : info(info_) {
    createUI(
        "Tankorb", "NewAmmoWinUI", [this] { onUIComplete(); }, true, true, true);
}

void NewAmmoWin::onUIComplete() {
    GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_INFORM));
    if (const DOPaoDan* row = info.paoDan) {
        if (uikit::UiObject* icon = GetChild("icon"))
            icon->setIcon(TankorbUI::UI_ItemUrl(row->icon));
        if (uikit::UiObject* name = GetChild("name"))
            name->setText(row->name());
    }
    if (uikit::UiObject* ok = GetChild("btnOK"))
        ok->onClick([this] { Close(); });
    if (uikit::UiObject* go = GetChild("btnGo"))
        go->onClick([this] {
            // The tanks window keeps a pointer to the kind: the model's Info lives for the whole
            // run, this window's copy does not.
            const PlayerPaoDan::Info* kind = PlayerPaoDan::inst().GetInfo(info.id);
            Close();
            new TanksWin(kind); // owned by the open windows' registry
        });
}

} // namespace Tankorb

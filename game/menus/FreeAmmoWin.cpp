/*
 * Shows the offer's icon and text, then lends the shell kind once its video has been watched. The
 * constructor only starts the view; onUIComplete fills it and binds the buttons. The close button,
 * a watched video and the lack of a ready video all leave through closeWindow, so the waiting
 * callback runs whichever way the offer ends.
 */
#include "game/menus/FreeAmmoWin.h"

#include "game/ads/AD_VideoButtion.h"
#include "game/ads/AdNames.h"
#include "game/config/DataConfig.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "game/core/TankorbUI.h"
#include "game/i18n/Languages.h"
#include "game/player/PlayerPaoDan.h"
#include "uikit/UiObject.h"

#include <string>
#include <utility>

namespace Tankorb {

FreeAmmoWin::FreeAmmoWin(int id_, Callback callback_) : id(id_), callback(std::move(callback_)) {
    createUI(
        "Tankorb", "FreeAmmoWinUI", [this] { onUIComplete(); }, true, true, false);
}

void FreeAmmoWin::onUIComplete() {
    GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_INFORM));
    if (const DOPaoDan* row = DataConfig::GetPaoDan(id)) {
        if (uikit::UiObject* icon = GetChild("icon"))
            icon->setIcon(TankorbUI::UI_ItemUrl(row->icon));
        if (uikit::UiObject* desc = GetChild("desc"))
            desc->setText(Languages::currLang() == "en" ? row->name() : row->desc());
    }
    if (uikit::UiObject* close = GetChild("btnClose"))
        close->onClick([this] { closeWindow(); });
    ad = AddComp(new AD_VideoButtion(GetChild("btnPlay"), std::string(AdNames::VIDEO_AMMO_FREE_USE),
                                     [this](bool watched) {
                                         // A video that was not watched through grants nothing and
                                         // leaves the window open.
                                         if (!watched)
                                             return;
                                         // Stored before closeWindow, because the battle starts
                                         // from the callback run there and has to find the grant.
                                         PlayerPaoDan::inst().set_usingPaoDanId_AD(id);
                                         closeWindow();
                                     }));
    ad->AutoRefresh();
    // Without a video to offer there is nothing to show: the battle starts at once.
    if (!ad->isReady())
        closeWindow();
}

void FreeAmmoWin::closeWindow() {
    // The member is emptied before the call, so a callback that leads back here finds nothing to
    // run twice.
    if (Callback done = std::exchange(callback, nullptr))
        done();
    if (!hasDispose)
        Close();
}

} // namespace Tankorb

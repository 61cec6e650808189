#include "game/menus/FreeLvChengWin.h"

#include "game/ads/AD_VideoButtion.h"
#include "game/ads/AdNames.h"
#include "game/config/DataConfig.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "game/core/TankorbUI.h"
#include "game/i18n/Languages.h"
#include "game/player/PlayerLvCheng.h"
#include "uikit/UiObject.h"

#include <string>
#include <utility>

namespace Tankorb {

FreeLvChengWin::FreeLvChengWin(int id_, Callback callback_) : id(id_), callback(std::move(callback_)) {
    createUI(
        "Tankorb", "FreeLvChengWinUI", [this] { onUIComplete(); }, true, true, false);
}

void FreeLvChengWin::onUIComplete() {
    GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_INFORM));
    if (const DOLvCheng* row = DataConfig::GetLvCheng(id)) {
        if (uikit::UiObject* show = GetChild("show"))
            show->setIcon(TankorbUI::UI_ItemUrl(row->icon));
        // In Chinese the package's own offer text stays; in English the fortress is named.
        if (uikit::UiObject* desc = GetChild("desc"); desc && Languages::currLang() == "en")
            desc->setText(row->name());
    }
    if (uikit::UiObject* close = GetChild("btnClose"))
        close->onClick([this] { closeWindow(); });
    ad = AddComp(new AD_VideoButtion(GetChild("btnPlay"), std::string(AdNames::VIDEO_LVCHENG_FREE_USE),
                                     [this](bool watched) {
                                         if (!watched)
                                             return;
                                         // Lends the fortress for the next battle (an id outside
                                         // the table stores no grant) and ends the random pick.
                                         PlayerLvCheng& lvCheng = PlayerLvCheng::inst();
                                         lvCheng.set_usingId_AD(id);
                                         lvCheng.set_isRandom(false);
                                         closeWindow();
                                     }));
    ad->AutoRefresh();
    // Without a video to offer there is nothing to show: the battle starts at once.
    if (!ad->isReady())
        closeWindow();
}

void FreeLvChengWin::closeWindow() {
    if (Callback done = std::exchange(callback, nullptr))
        done();
    if (!hasDispose)
        Close();
}

} // namespace Tankorb

/*
 * Shows one shell kind on a card and, on a tap, puts that kind into use and moves the tutorial on.
 * The constructor rejects a kind the configuration lacks before creating the overlay.
 */
#include "game/tutorial/GuideUI_Battle_TrialAmmo.h"

#include "engine/core/Log.h"
#include "game/battle/BattleCtrl.h"
#include "game/config/DataConfig.h"
#include "game/core/TankorbUI.h"
#include "game/tutorial/PlayerGuide.h"
#include "uikit/UiObject.h"

#include <string>

namespace Tankorb {

GuideUI_Battle_TrialAmmo::GuideUI_Battle_TrialAmmo(uikit::UiObject* chapterPanel, int ammoId_)
    : GuideUI_Battle(chapterPanel) {
    if (!DataConfig::GetPaoDan(ammoId_)) {
        engine::log("GuideUI_Battle_TrialAmmo: no ammunition kind " + std::to_string(ammoId_));
        // Nothing to show: this card is over before it opened.
        Dispose();
        // An empty list dispatches GUIDE_NEXT unconditionally, so the tutorial does not wait on a
        // card that was not shown.
        PlayerGuide::CheckNextGuide({});
        return;
    }
    // onUIComlete() looks the shell up through this member, so it is set before the overlay is
    // created.
    ammoId = ammoId_;
    createOverlay("GuideUI_Battle_TrialAmmo");
}

void GuideUI_Battle_TrialAmmo::onUIComlete() {
    GuideUI_Battle::onUIComlete();
    if (hasDispose || !mainView)
        return;
    const DOPaoDan* ammo = DataConfig::GetPaoDan(ammoId);
    if (uikit::UiObject* icon = GetChild("ammo"))
        icon->setIcon(ammo ? TankorbUI::UI_ItemUrl(ammo->icon) : std::string());
    if (uikit::UiObject* desc = GetChild("desc"))
        desc->setText(ammo ? ammo->desc() : std::string());
    if (uikit::UiObject* trial = GetChild("btnTrial"))
        trial->setVisible(false);
    mainView->onClick([this] { onTap(); });
}

void GuideUI_Battle_TrialAmmo::onTap() {
    if (hasDispose)
        return;
    // Loaded before GUIDE_NEXT goes out, since that event asks for this step to be closed. Without
    // a battle the tutorial still goes on.
    if (BattleCtrl* battle = BattleCtrl::inst())
        battle->set_usingAmmoId(ammoId);
    PlayerGuide::CheckNextGuide({});
}

} // namespace Tankorb

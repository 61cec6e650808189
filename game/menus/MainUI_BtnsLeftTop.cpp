/*
 * Wires the column's buttons once, then keeps a self-renewing loop going: RefreshSign() sets the
 * mark and plays the shake, and the end of the shake calls RefreshSign() again. The loop ends when
 * the player has signed in or the component is disposed.
 */
#include "game/menus/MainUI_BtnsLeftTop.h"

#include "game/menus/LvChengWin.h"
#include "game/player/PlayerSignIn.h"
#include "game/service/ButtonNeedUserLevel.h"
#include "game/service/SignWin.h"
#include "uikit/UiComponent.h"
#include "uikit/UiTransition.h"

namespace Tankorb {

MainUI_BtnsLeftTop::MainUI_BtnsLeftTop(uikit::UiObject* obj_) : BaseComponent(obj_) {
    if (uikit::UiObject* btnLvCheng = GetChild("btnLvCheng"))
        btnLvCheng->onClick([] { new LvChengWin(0); }); // owned by the open windows' registry
    btnSign = AddComp(new ButtonNeedUserLevel(
        GetChild("btnSign"), [] { new SignWin(); }, 0));
    if (uikit::UiObject* howToEarn = GetChild("btnHwHowToEarn"))
        howToEarn->setVisible(false);
    RefreshSign();
}

void MainUI_BtnsLeftTop::RefreshSign() {
    if (hasDispose)
        return;
    const bool signedToday = PlayerSignIn::inst().signedToday();
    if (btnSign)
        btnSign->SetTip(!signedToday);
    // The mark is already set at this point; only the shake needs comp. Returning without playing
    // is what breaks the loop after a sign-in.
    if (signedToday || !comp)
        return;
    if (uikit::UiTransition* shake = comp->getTransition("shakeSign"))
        shake->play([this] { RefreshSign(); });
}

void MainUI_BtnsLeftTop::Dispose() {
    if (hasDispose)
        return;
    // The play callback captures this, so the shake is stopped before the base class disposes the
    // component.
    if (comp)
        if (uikit::UiTransition* shake = comp->getTransition("shakeSign"))
            shake->stop(true, false);
    BaseComponent::Dispose();
}

} // namespace Tankorb

/*
 * Hides the cash buttons, then puts the laboratory button behind a level gate. The gate can fall
 * in two ways: from the robot lab's state while the column is built, or from the LAB_ACTIVATED
 * event afterwards.
 */
#include "game/menus/MainUI_BtnsRightTop.h"

#include "game/events/GameEvents.h"
#include "game/menus/LaboratoryWin.h"
#include "game/player/PlayerLab.h"
#include "game/service/ButtonNeedUserLevel.h"
#include "uikit/UiObject.h"

namespace Tankorb {

MainUI_BtnsRightTop::MainUI_BtnsRightTop(uikit::UiObject* obj_) : BaseComponent(obj_) {
    for (const char* cashButton :
         {"btnHongbao", "btnHongbaoTip", "CashPoint", "btnHwHongbaoTask", "btnHwHongbaoBalance"})
        if (uikit::UiObject* o = GetChild(cashButton))
            o->setVisible(false);
    btnLab = AddComp(new ButtonNeedUserLevel(
        GetChild("btnLab"), [this] { onClickLab(); }, PlayerLab::NEED_LEVEL));
    const PlayerLab::Info* robot = PlayerLab::Robot();
    // The listener added below hears only later activations, so a robot lab that is already
    // unlocked has to be noticed here. Without robot data the level gate stays.
    if (robot && !robot->isLocked)
        btnLab->CancelNeedLevel();
    AddEventListener(GameEvents::LAB_ACTIVATED,
                     EventListener::Of<&MainUI_BtnsRightTop::onLabActivated>(this));
}

void MainUI_BtnsRightTop::RefreshLabTip() {
    if (!hasDispose && btnLab)
        btnLab->SetTip();
}

void MainUI_BtnsRightTop::onLabActivated() {
    if (!hasDispose && btnLab)
        btnLab->CancelNeedLevel();
}

void MainUI_BtnsRightTop::onClickLab() {
    if (hasDispose)
        return;
    // The tutorial step is ended before the window is created, so whatever the window's opening
    // sets off comes after it.
    DispatchEvent(GameEvents::GUIDE_DONE);
    new LaboratoryWin(); // owned by the open windows' registry
}

} // namespace Tankorb

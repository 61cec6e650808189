/*
 * Polls Wanted() through a one-second loop and sets the button's visibility from the answer, in
 * both directions.
 */
#include "game/menus/MainUI_HwBtnHongbaoHowToEarn.h"

#include "game/cash/HwHongbao_HowToEarnWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/core/GameCtrl.h"
#include "uikit/UiObject.h"

namespace Tankorb {

MainUI_HwBtnHongbaoHowToEarn::MainUI_HwBtnHongbaoHowToEarn(uikit::UiObject* obj_) : BaseComponent(obj_) {
    if (obj)
        obj->onClick([this] {
            if (!hasDispose)
                new HwHongbao_HowToEarnWin(); // owned by the open windows' registry
        });
    doLoopBegin(1.0f, [this] { Refresh(); });
}

bool MainUI_HwBtnHongbaoHowToEarn::Wanted() {
    return PlayerCashPoint::isEnabled && GameCtrl::isOverSeaVersion;
}

void MainUI_HwBtnHongbaoHowToEarn::Refresh() {
    // This is what brings the button back after the left column hid it at building time; when a
    // flag goes off, the next refresh hides it again.
    if (!hasDispose)
        SetVisible(Wanted());
}

} // namespace Tankorb

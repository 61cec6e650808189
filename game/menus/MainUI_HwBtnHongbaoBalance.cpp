/*
 * A one-second loop calls Refresh(), which asks Wanted() again and updates visibility and text
 * together. A changed balance thus appears at the next tick, or sooner if Refresh() is called
 * directly.
 */
#include "game/menus/MainUI_HwBtnHongbaoBalance.h"

#include "game/cash/HongbaoFormat.h"
#include "game/cash/HongbaoData.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/core/GameCtrl.h"
#include "uikit/UiObject.h"

namespace Tankorb {

MainUI_HwBtnHongbaoBalance::MainUI_HwBtnHongbaoBalance(uikit::UiObject* obj_) : BaseComponent(obj_) {
    inst = this;
    if (obj)
        obj->onClick([this] {
            // showHwTixianWin is a replaceable function; while none is set, a tap does nothing.
            if (!hasDispose && HongbaoData::showHwTixianWin)
                HongbaoData::showHwTixianWin();
        });
    doLoopBegin(1.0f, [this] { Refresh(); });
}

MainUI_HwBtnHongbaoBalance::~MainUI_HwBtnHongbaoBalance() {
    if (!hasDispose)
        MainUI_HwBtnHongbaoBalance::Dispose();
}

bool MainUI_HwBtnHongbaoBalance::Wanted() {
    // The two flags come first, so the balance is not asked while either is off.
    return PlayerCashPoint::isEnabled && GameCtrl::isOverSeaVersion &&
           PlayerCashPoint::inst().canGetCash(0.0f);
}

void MainUI_HwBtnHongbaoBalance::Refresh() {
    if (hasDispose)
        return;
    const bool show = Wanted();
    SetVisible(show);
    if (show)
        if (uikit::UiObject* title = GetChild("title"))
            title->setText(HongbaoFormat::F2(PlayerCashPoint::inst().cashTotal()));
}

void MainUI_HwBtnHongbaoBalance::Dispose() {
    if (hasDispose)
        return;
    // Cleared only if it still names this button, so disposing an old one does not wipe out a
    // newer one.
    if (inst == this)
        inst = nullptr;
    BaseComponent::Dispose();
}

} // namespace Tankorb

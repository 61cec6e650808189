/*
 * Sets up the free new-tank packet by filling an Occasion for HongbaoCashWin, which does the rest.
 * Show picks the edition's window, and callers get a plain BaseWindow either way.
 */
#include "game/cash/HongbaoUnlockTankFreeWin.h"

#include "game/cash/HwHongbaoUnlockTankFreeWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/GameStrings.h"

#include <string>
#include <utility>

namespace Tankorb {
namespace {

HongbaoCashWin::Occasion HongbaoUnlockTankFreeWinOccasion() {
    HongbaoCashWin::Occasion occasion;
    occasion.tipMsg = GameStrings::Get("hbTipNewTank");
    occasion.autoOpenSeconds = 2.0f;
    // Credits the amount handed to the callback, not the one given to Show. It captures nothing,
    // so it does not depend on this window's lifetime.
    occasion.onOpened = [](float credited) {
        PlayerCashPoint& cp = PlayerCashPoint::inst();
        cp.AddCashByUnlockTank(credited);
    };
    return occasion;
}

} // namespace

BaseWindow* HongbaoUnlockTankFreeWin::Show(float cash, CloseCallback onClose) {
    if (GameCtrl::isOverSeaVersion)
        return new HwHongbaoUnlockTankFreeWin(cash, std::move(onClose));
    return new HongbaoUnlockTankFreeWin(cash, std::move(onClose));
}

HongbaoUnlockTankFreeWin::HongbaoUnlockTankFreeWin(float cash_, CloseCallback onClose)
    : HongbaoCashWin(cash_, std::string(), std::move(onClose), HongbaoUnlockTankFreeWinOccasion()) {}

} // namespace Tankorb

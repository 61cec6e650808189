/*
 * Chooses the newcomer packet for the edition and sets up the domestic one. All that differs from
 * a plain HongbaoCashWin is passed to its constructor: the fixed INIT_CASH, an empty placement and
 * an Occasion with caption and delay.
 */
#include "game/cash/HongbaoInitWin.h"

#include "game/cash/HwHongbaoInitWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/GameStrings.h"

#include <string>
#include <utility>

namespace Tankorb {
namespace {

HongbaoCashWin::Occasion HongbaoInitWinOccasion() {
    // onOpened is left unset: the cash is already in the balance, and adding it here would count
    // it twice.
    HongbaoCashWin::Occasion occasion;
    occasion.amountCaption = GameStrings::Get("hbCaptionNewcomer");
    occasion.autoOpenSeconds = 2.0f;
    return occasion;
}

} // namespace

BaseWindow* HongbaoInitWin::Show(CloseCallback callback) {
    if (GameCtrl::isOverSeaVersion)
        return new HwHongbaoInitWin(std::move(callback));
    return new HongbaoInitWin(std::move(callback));
}

HongbaoInitWin::HongbaoInitWin(CloseCallback callback)
    : HongbaoCashWin(PlayerCashPoint::INIT_CASH, std::string(), std::move(callback),
                     HongbaoInitWinOccasion()) {}

} // namespace Tankorb

/*
 * Chooses the level packet for the edition and sets up the domestic one with a video placement and
 * an Occasion for HongbaoCashWin. The credit is made in that Occasion's onOpened, not when the
 * window is built.
 */
#include "game/cash/HongbaoNewLevelWin.h"

#include "game/ads/AdNames.h"
#include "game/cash/HwHongbaoNewLevelWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/GameStrings.h"

#include <string>
#include <utility>

namespace Tankorb {
namespace {

HongbaoCashWin::Occasion HongbaoNewLevelWinOccasion() {
    HongbaoCashWin::Occasion occasion;
    occasion.tipMsg = GameStrings::Get("hbTipLevelUp");
    occasion.autoOpenSeconds = -1.0f;
    occasion.onOpened = [](float credited) {
        // Adds the value handed over at opening to the balance read at that moment, so cash earned
        // while the packet was showing is kept.
        PlayerCashPoint& cp = PlayerCashPoint::inst();
        cp.set_cash(cp.cash() + credited);
    };
    return occasion;
}

} // namespace

BaseWindow* HongbaoNewLevelWin::Show(float cash, CloseCallback onClose) {
    if (GameCtrl::isOverSeaVersion)
        return new HwHongbaoNewLevelWin(cash, std::move(onClose));
    return new HongbaoNewLevelWin(cash, std::move(onClose));
}

HongbaoNewLevelWin::HongbaoNewLevelWin(float cash_, CloseCallback onClose)
    : HongbaoCashWin(cash_, std::string(AdNames::VIDEO_DOUBLE_CASH_POINT_FROM_LEVEL), std::move(onClose),
                     HongbaoNewLevelWinOccasion()) {}

} // namespace Tankorb

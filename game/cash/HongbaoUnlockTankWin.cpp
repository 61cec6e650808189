/*
 * Sets up the new-tank packet that goes with a video: the constructor passes the video's name and
 * an Occasion to HongbaoCashWin. Show chooses between this window and its overseas twin, with the
 * same amount and callback for both.
 */
#include "game/cash/HongbaoUnlockTankWin.h"

#include "game/ads/AdNames.h"
#include "game/cash/HwHongbaoUnlockTankWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/GameStrings.h"

#include <string>
#include <utility>

namespace Tankorb {
namespace {

HongbaoCashWin::Occasion HongbaoUnlockTankWinOccasion() {
    HongbaoCashWin::Occasion occasion;
    occasion.tipMsg = GameStrings::Get("hbTipNewTank");
    occasion.autoOpenSeconds = -1.0f;
    // The credit goes to the same source as that of the free packet, so a change to one usually
    // concerns both.
    occasion.onOpened = [](float credited) {
        PlayerCashPoint& cp = PlayerCashPoint::inst();
        cp.AddCashByUnlockTank(credited);
    };
    return occasion;
}

} // namespace

BaseWindow* HongbaoUnlockTankWin::Show(float cash, CloseCallback onClose) {
    if (GameCtrl::isOverSeaVersion)
        return new HwHongbaoUnlockTankWin(cash, std::move(onClose));
    return new HongbaoUnlockTankWin(cash, std::move(onClose));
}

HongbaoUnlockTankWin::HongbaoUnlockTankWin(float cash_, CloseCallback onClose)
    : HongbaoCashWin(cash_, std::string(AdNames::VIDEO_CASH_UNLOCK_TANK), std::move(onClose),
                     HongbaoUnlockTankWinOccasion()) {}

} // namespace Tankorb

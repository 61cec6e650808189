/*
 * Opens a tank packet without a video: the empty ad name shows "btnCollectNoAD", and a click on it
 * before the 2 s timer opens the packet early.
 */
#include "game/cash/HwHongbaoUnlockTankFreeWin.h"

#include "game/cash/PlayerCashPoint.h"
#include "game/i18n/GameStrings.h"

#include <string>
#include <utility>

namespace Tankorb {
namespace {

HwHongbao_CollectWin::Occasion HwHongbaoUnlockTankFreeWinOccasion() {
    HwHongbao_CollectWin::Occasion occasion;
    occasion.tipMsg = GameStrings::Get("hbTipNewTank");
    occasion.autoOpenSeconds = 2.0f;
    // Runs once even if both the click and the timer reach Open(), since isOpened stops the second
    // call.
    occasion.onOpened = [](float credited) {
        PlayerCashPoint& cp = PlayerCashPoint::inst();
        cp.AddCashByUnlockTank(credited);
    };
    return occasion;
}

} // namespace

HwHongbaoUnlockTankFreeWin::HwHongbaoUnlockTankFreeWin(float cash_, CloseCallback onClose)
    : HwHongbao_CollectWin(cash_, std::string(), std::move(onClose), HwHongbaoUnlockTankFreeWinOccasion()) {}

} // namespace Tankorb

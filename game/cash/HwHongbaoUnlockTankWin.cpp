/*
 * Offers a tank packet against a video, with the ad name choosing "btnCollect" and the credit
 * waiting until the video was watched.
 */
#include "game/cash/HwHongbaoUnlockTankWin.h"

#include "game/ads/AdNames.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/i18n/GameStrings.h"

#include <string>
#include <utility>

namespace Tankorb {
namespace {

HwHongbao_CollectWin::Occasion HwHongbaoUnlockTankWinOccasion() {
    HwHongbao_CollectWin::Occasion occasion;
    occasion.tipMsg = GameStrings::Get("hbTipNewTank");
    occasion.autoOpenSeconds = -1.0f;
    // Feeds the same cashOfUnlockTank total as the packet without a video; it does not record the
    // tank's id in gotTankIds.
    occasion.onOpened = [](float credited) {
        PlayerCashPoint& cp = PlayerCashPoint::inst();
        cp.AddCashByUnlockTank(credited);
    };
    return occasion;
}

} // namespace

HwHongbaoUnlockTankWin::HwHongbaoUnlockTankWin(float cash_, CloseCallback onClose)
    : HwHongbao_CollectWin(cash_, std::string(AdNames::VIDEO_CASH_UNLOCK_TANK), std::move(onClose),
                           HwHongbaoUnlockTankWinOccasion()) {}

} // namespace Tankorb

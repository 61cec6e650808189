/*
 * Supplies the tip, the credit and the ad name for a record packet, while the base runs the video,
 * the opening and the closing and calls onOpened once from Open().
 */
#include "game/cash/HwHongbaoStageEndlessResultWin.h"

#include "game/ads/AdNames.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/i18n/GameStrings.h"

#include <string>
#include <utility>

namespace Tankorb {
namespace {

HwHongbao_CollectWin::Occasion HwHongbaoStageEndlessResultWinOccasion() {
    HwHongbao_CollectWin::Occasion occasion;
    occasion.tipMsg = GameStrings::Get("hbTipRecord");
    occasion.autoOpenSeconds = -1.0f;
    // credited is the packet's cash, or 0 for a special packet, so cashOfEndlessModeResult does
    // not grow by money the base adds itself.
    occasion.onOpened = [](float credited) {
        PlayerCashPoint& cp = PlayerCashPoint::inst();
        cp.AddCashByEndlessModeResult(credited);
    };
    return occasion;
}

} // namespace

HwHongbaoStageEndlessResultWin::HwHongbaoStageEndlessResultWin(float cash_, CloseCallback onClose)
    : HwHongbao_CollectWin(cash_, std::string(AdNames::VIDEO_CASH_ENDLESS_NEW_SCORE), std::move(onClose),
                           HwHongbaoStageEndlessResultWinOccasion()) {}

} // namespace Tankorb

/*
 * Passes the caller's cash and close callback to the base with an ad name, a tip and a credit;
 * without a ready video the callback gets false and nothing is credited.
 */
#include "game/cash/HwHongbaoStageNormalWin.h"

#include "game/ads/AdNames.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/i18n/GameStrings.h"

#include <string>
#include <utility>

namespace Tankorb {
namespace {

HwHongbao_CollectWin::Occasion HwHongbaoStageNormalWinOccasion() {
    HwHongbao_CollectWin::Occasion occasion;
    occasion.tipMsg = GameStrings::Get("hbTipStage");
    occasion.autoOpenSeconds = -1.0f;
    // Raises both the balance and cashOfNormalMode's total, by which DoTixian later shares out the
    // remaining cash.
    occasion.onOpened = [](float credited) {
        PlayerCashPoint& cp = PlayerCashPoint::inst();
        cp.AddCashByNormalMode(credited);
    };
    return occasion;
}

} // namespace

HwHongbaoStageNormalWin::HwHongbaoStageNormalWin(float cash_, CloseCallback onClose)
    : HwHongbao_CollectWin(cash_, std::string(AdNames::VIDEO_DOUBLE_CASH_POINT_FROM_NORMAL_MODE),
                           std::move(onClose), HwHongbaoStageNormalWinOccasion()) {}

} // namespace Tankorb

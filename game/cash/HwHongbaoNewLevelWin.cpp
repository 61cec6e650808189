/*
 * Prepares a packet that is earned by a video: the ad name gives the base a video button, and the
 * negative autoOpenSeconds starts no timer, so the packet opens once the video was watched.
 */
#include "game/cash/HwHongbaoNewLevelWin.h"

#include "game/ads/AdNames.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/i18n/GameStrings.h"

#include <string>
#include <utility>

namespace Tankorb {
namespace {

HwHongbao_CollectWin::Occasion HwHongbaoNewLevelWinOccasion() {
    HwHongbao_CollectWin::Occasion occasion;
    occasion.tipMsg = GameStrings::Get("hbTipLevelUp");
    occasion.autoOpenSeconds = -1.0f;
    // Credits the balance alone; no per-source total grows, so DoTixian gives level-up money no
    // share of its own.
    occasion.onOpened = [](float credited) {
        PlayerCashPoint& cp = PlayerCashPoint::inst();
        cp.set_cash(cp.cash() + credited);
    };
    return occasion;
}

} // namespace

HwHongbaoNewLevelWin::HwHongbaoNewLevelWin(float cash_, CloseCallback onClose)
    : HwHongbao_CollectWin(cash_, std::string(AdNames::VIDEO_DOUBLE_CASH_POINT_FROM_LEVEL),
                           std::move(onClose), HwHongbaoNewLevelWinOccasion()) {}

} // namespace Tankorb

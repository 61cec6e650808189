/*
 * Builds the packet for a cleared normal level: HongbaoCashWin does the work, and this code gives
 * it the tip, the video name and the callback that credits normal mode. Show returns the overseas
 * window instead on that edition, without this Occasion.
 */
#include "game/cash/HongbaoStageNormalWin.h"

#include "game/ads/AdNames.h"
#include "game/cash/HwHongbaoStageNormalWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/GameStrings.h"

#include <string>
#include <utility>

namespace Tankorb {
namespace {

HongbaoCashWin::Occasion HongbaoStageNormalWinOccasion() {
    HongbaoCashWin::Occasion occasion;
    occasion.tipMsg = GameStrings::Get("hbTipStage");
    occasion.autoOpenSeconds = -1.0f;
    // The callback captures nothing and looks up PlayerCashPoint when it runs, so it does not
    // depend on this window's lifetime.
    occasion.onOpened = [](float credited) {
        PlayerCashPoint& cp = PlayerCashPoint::inst();
        cp.AddCashByNormalMode(credited);
    };
    return occasion;
}

} // namespace

BaseWindow* HongbaoStageNormalWin::Show(float cash, CloseCallback onClose) {
    if (GameCtrl::isOverSeaVersion)
        return new HwHongbaoStageNormalWin(cash, std::move(onClose));
    return new HongbaoStageNormalWin(cash, std::move(onClose));
}

HongbaoStageNormalWin::HongbaoStageNormalWin(float cash_, CloseCallback onClose)
    : HongbaoCashWin(cash_, std::string(AdNames::VIDEO_DOUBLE_CASH_POINT_FROM_NORMAL_MODE),
                     std::move(onClose), HongbaoStageNormalWinOccasion()) {}

} // namespace Tankorb

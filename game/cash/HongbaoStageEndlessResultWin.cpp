/*
 * Builds the packet for a new endless record by configuring HongbaoCashWin with a tip, a video
 * name and a crediting callback. Show picks the window for the edition; the overseas one gets only
 * the cash and onClose, so the Occasion built here does not reach it.
 */
#include "game/cash/HongbaoStageEndlessResultWin.h"

#include "game/ads/AdNames.h"
#include "game/cash/HwHongbaoStageEndlessResultWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/GameStrings.h"

#include <string>
#include <utility>

namespace Tankorb {
namespace {

HongbaoCashWin::Occasion HongbaoStageEndlessResultWinOccasion() {
    HongbaoCashWin::Occasion occasion;
    occasion.tipMsg = GameStrings::Get("hbTipRecord");
    occasion.autoOpenSeconds = -1.0f;
    occasion.onOpened = [](float credited) {
        // Credits the value the base window passes in, not the cash given to the constructor.
        PlayerCashPoint& cp = PlayerCashPoint::inst();
        cp.AddCashByEndlessModeResult(credited);
    };
    return occasion;
}

} // namespace

BaseWindow* HongbaoStageEndlessResultWin::Show(float cash, CloseCallback onClose) {
    if (GameCtrl::isOverSeaVersion)
        return new HwHongbaoStageEndlessResultWin(cash, std::move(onClose));
    return new HongbaoStageEndlessResultWin(cash, std::move(onClose));
}

HongbaoStageEndlessResultWin::HongbaoStageEndlessResultWin(float cash_, CloseCallback onClose)
    : HongbaoCashWin(cash_, std::string(AdNames::VIDEO_CASH_ENDLESS_NEW_SCORE), std::move(onClose),
                     HongbaoStageEndlessResultWinOccasion()) {}

} // namespace Tankorb

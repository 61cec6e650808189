/*
 * Shows a claimed task's reward as a packet, in the edition's own window.
 */
#include "game/cash/HongbaoTaskCashWin.h"

#include "game/cash/HwHongbaoTaskCashWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/GameStrings.h"

#include <string>
#include <utility>

namespace Tankorb {
namespace {

// onOpened is left unset on purpose: the claim itself pays the reward, and crediting here as well
// would pay it twice. The video name and close callback are empty too.
HongbaoCashWin::Occasion HongbaoTaskCashWinOccasion() {
    HongbaoCashWin::Occasion occasion;
    occasion.tipMsg = GameStrings::Get("hbTipTask");
    occasion.autoOpenSeconds = 1.0f;
    return occasion;
}

} // namespace

BaseWindow* HongbaoTaskCashWin::Show(float cash) {
    if (GameCtrl::isOverSeaVersion)
        return new HwHongbaoTaskCashWin(cash);
    return new HongbaoTaskCashWin(cash);
}

HongbaoTaskCashWin::HongbaoTaskCashWin(float cash_)
    : HongbaoCashWin(cash_, std::string(), {}, HongbaoTaskCashWinOccasion()) {}

} // namespace Tankorb

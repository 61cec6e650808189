/*
 * Shows a task reward in a packet without an ad name, and its empty close callback leaves the
 * closing unreported.
 */
#include "game/cash/HwHongbaoTaskCashWin.h"

#include "game/cash/PlayerCashPoint.h"
#include "game/i18n/GameStrings.h"

#include <string>
#include <utility>

namespace Tankorb {
namespace {

// onOpened stays unset, so opening an ordinary packet moves no money, while the base still adds a
// special one.
HwHongbao_CollectWin::Occasion HwHongbaoTaskCashWinOccasion() {
    HwHongbao_CollectWin::Occasion occasion;
    occasion.tipMsg = GameStrings::Get("hbTipTask");
    occasion.autoOpenSeconds = 1.0f;
    return occasion;
}

} // namespace

HwHongbaoTaskCashWin::HwHongbaoTaskCashWin(float cash_)
    : HwHongbao_CollectWin(cash_, std::string(), {}, HwHongbaoTaskCashWinOccasion()) {}

} // namespace Tankorb

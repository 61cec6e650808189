/*
 * Supplies the opened-packet window with its video name and two crediting callbacks, both paying
 * into the same endless source.
 */
#include "game/cash/HongbaoStageEndlessWin2.h"

#include "game/ads/AdNames.h"
#include "game/cash/PlayerCashPoint.h"

#include <string>
#include <utility>

namespace Tankorb {
namespace {

HongbaoCashOpenedWin::Credits HongbaoStageEndlessWin2Credits() {
    HongbaoCashOpenedWin::Credits credits;
    credits.onGot = [](float yuan) {
        PlayerCashPoint& cp = PlayerCashPoint::inst();
        cp.AddCashByEndlessMode(yuan);
        // The day's chance is used up here and not in onDoubleGot, so a packet credited twice
        // still counts as one.
        cp.useEndlessChanceToday();
    };
    credits.onDoubleGot = [](float yuan) { PlayerCashPoint::inst().AddCashByEndlessMode(yuan); };
    return credits;
}

} // namespace

HongbaoStageEndlessWin2::HongbaoStageEndlessWin2(float cash_, CloseCallback callback)
    : HongbaoCashOpenedWin(cash_, std::string(AdNames::VIDEO_CASH_ENDLESS_EACH_NEW_SCORE),
                           std::move(callback), HongbaoStageEndlessWin2Credits()) {}

} // namespace Tankorb

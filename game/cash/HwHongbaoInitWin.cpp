/*
 * Configures a packet of INIT_CASH without an ad name, so the base builds the window straight from
 * its constructor.
 */
#include "game/cash/HwHongbaoInitWin.h"

#include "game/cash/PlayerCashPoint.h"
#include "game/i18n/GameStrings.h"

#include <string>
#include <utility>

namespace Tankorb {
namespace {

// onOpened stays unset because CheckForInit sets the balance itself; a credit here would add
// INIT_CASH a second time.
HwHongbao_CollectWin::Occasion HwHongbaoInitWinOccasion() {
    HwHongbao_CollectWin::Occasion occasion;
    occasion.amountCaption = GameStrings::Get("hbCaptionNewcomer");
    occasion.autoOpenSeconds = 2.0f;
    return occasion;
}

} // namespace

HwHongbaoInitWin::HwHongbaoInitWin(CloseCallback callback)
    : HwHongbao_CollectWin(PlayerCashPoint::INIT_CASH, std::string(), std::move(callback),
                           HwHongbaoInitWinOccasion()) {}

} // namespace Tankorb

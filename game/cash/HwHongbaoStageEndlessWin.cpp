/*
 * Supplies the text, credit and ad name of a chapter packet and, once the base is constructed,
 * asks GameCtrl to load two effects with callbacks that ignore the result.
 */
#include "game/cash/HwHongbaoStageEndlessWin.h"

#include "game/ads/AdNames.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/GameStrings.h"

#include <string>
#include <utility>

namespace Tankorb {
namespace {

HwHongbao_CollectWin::Occasion HwHongbaoStageEndlessWinOccasion() {
    HwHongbao_CollectWin::Occasion occasion;
    occasion.tipMsg = GameStrings::Get("hbTipStage");
    occasion.autoOpenSeconds = -1.0f;
    // A non-empty uiBtnOpened makes showOpened hide "tipNeed".
    occasion.uiBtnOpened = std::string(HwHongbaoStageEndlessWin::EFFECT_OPENED);
    occasion.onOpened = [](float credited) {
        PlayerCashPoint& cp = PlayerCashPoint::inst();
        cp.AddCashByEndlessMode(credited);
    };
    return occasion;
}

} // namespace

// The base constructor may already have closed the window for want of a ready video; the body
// relies on no window state.
HwHongbaoStageEndlessWin::HwHongbaoStageEndlessWin(float cash_, CloseCallback onClose)
    : HwHongbao_CollectWin(cash_, std::string(AdNames::VIDEO_CASH_ENDLESS_EACH_NEW_SCORE), std::move(onClose),
                           HwHongbaoStageEndlessWinOccasion()) {
    // The effects of the next packet load now, so that they show without a wait.
    if (GameCtrl* ctrl = GameCtrl::inst())
        for (std::string_view effect : {EFFECT_OPEN_NEXT, EFFECT_OPENED})
            ctrl->GetEffectPrefab(std::string(effect), [](TemplatePtr) {});
}

} // namespace Tankorb

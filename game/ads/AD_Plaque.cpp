/*
 * Shows one interstitial with the game muted; ShowAD() tests its conditions before muting, so a
 * skipped ad leaves the sounds alone.
 */
#include "game/ads/AD_Plaque.h"

#include "game/ads/ADUtils.h"
#include "game/core/GameCtrl.h"

#include <utility>

namespace Tankorb {

AD_Plaque::AD_Plaque(std::string adName, bool showAdImmediate) : adName(std::move(adName)) {
    if (showAdImmediate)
        ShowAD();
}

void AD_Plaque::ShowAD() {
    if (GameCtrl::isRemoveAD() || !GameCtrl::isAdEnabled)
        return;
    ADUtils::SoundMute(true);
    ADUtils::OpenAd(adName);
}

void AD_Plaque::CloseAD() {
    ADUtils::CloseAd(adName);
    ADUtils::SoundMute(false);
}

} // namespace Tankorb

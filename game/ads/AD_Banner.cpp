/*
 * Opens and closes one named banner through ADUtils, testing the conditions for showing afresh at
 * each ShowAD() and closing without any test.
 */
#include "game/ads/AD_Banner.h"

#include "game/ads/ADUtils.h"
#include "game/core/GameCtrl.h"

#include <utility>

namespace Tankorb {

AD_Banner::AD_Banner(std::string adName, bool showAdImmediate) : adName(std::move(adName)) {
    if (showAdImmediate)
        ShowAD();
}

void AD_Banner::ShowAD() {
    if (GameCtrl::isRemoveAD() || !GameCtrl::isAdEnabled || GameCtrl::isShowingLayerGuide())
        return;
    ADUtils::OpenAd(adName);
}

void AD_Banner::CloseAD() {
    ADUtils::CloseAd(adName);
}

} // namespace Tankorb

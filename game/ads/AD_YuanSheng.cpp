/*
 * Picks the edition's ad layout once, at construction, and turns its "area" child into a screen
 * rectangle for the native ad. Opening and closing share nothing but the placement name.
 */
#include "game/ads/AD_YuanSheng.h"

#include "game/ads/ADUtils.h"
#include "game/core/GameCtrl.h"
#include "uikit/UiObject.h"
#include "uikit/UiRoot.h"

#include <utility>

namespace Tankorb {

AD_YuanSheng::AD_YuanSheng(uikit::UiObject* obj, std::string adName, bool showAdImmediate)
    : BaseComponent(obj), adName(std::move(adName)) {
    const bool overseas = GameCtrl::isOverSeaVersion;
    ad = GetChild(overseas ? "ad1" : "ad0");
    if (uikit::UiObject* other = GetChild(overseas ? "ad0" : "ad1"))
        other->setVisible(false);
    if (ad)
        ad->setVisible(true);
    if (showAdImmediate)
        ShowAD();
}

void AD_YuanSheng::ShowAD() {
    if (GameCtrl::isRemoveAD() || !GameCtrl::isAdEnabled || GameCtrl::isShowingLayerUpperWindow())
        return;
    uikit::UiObject* area = GetChild(ad, "area");
    if (!area)
        return;
    // The area's own origin in global coordinates, since the ad is placed relative to the root and
    // not to the parent of "area".
    const glm::vec2 position = area->localToGlobal({0.0f, 0.0f});
    const glm::vec2 rootSize = uikit::UiRoot::inst().size();
    ADUtils::NativeADAdapter(adName, area->width(), area->height(), position.x, position.y, rootSize.x,
                             rootSize.y);
}

void AD_YuanSheng::CloseAD() {
    // Sent whether or not ShowAD() got as far as opening the ad.
    ADUtils::CloseAd(adName);
}

} // namespace Tankorb

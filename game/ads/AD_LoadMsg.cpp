/*
 * Places a native ad over a marker object by passing the marker's rectangle and the UI root's size
 * to ADUtils.
 */
#include "game/ads/AD_LoadMsg.h"

#include "game/ads/ADUtils.h"
#include "game/core/GameCtrl.h"
#include "uikit/UiObject.h"
#include "uikit/UiRoot.h"

#include <utility>

namespace Tankorb {

AD_LoadMsg::AD_LoadMsg(uikit::UiObject* obj, bool showAdImmediate, std::string adName)
    : BaseComponent(obj), adName(std::move(adName)) {
    if (showAdImmediate)
        ShowAD();
}

void AD_LoadMsg::ShowAD() {
    if (GameCtrl::isRemoveAD() || !obj)
        return;
    // The top-left corner of the marker's box (its position names the pivot when anchored).
    glm::vec2 topLeft = obj->position();
    // An anchored marker at (270, 480) with pivot (0.5, 0.5) and size 400x300 has its corner at
    // (270 - 200, 480 - 150) = (70, 330).
    if (obj->pivotAsAnchor())
        topLeft -= obj->pivot() * obj->size();
    const glm::vec2 rootSize = uikit::UiRoot::inst().size();
    ADUtils::NativeADAdapter(adName, obj->width(), obj->height(), topLeft.x, topLeft.y, rootSize.x,
                             rootSize.y);
}

void AD_LoadMsg::CloseAD() {
    ADUtils::CloseAd(adName);
}

} // namespace Tankorb

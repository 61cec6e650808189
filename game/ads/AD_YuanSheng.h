// The native ad area of the result windows and the exit window: the component sits on a UI
// object with two children "ad0" (the home edition's layout) and "ad1" (the overseas one); the
// one in use is `ad`, the other is hidden. `ad`'s child "area" marks the ad's rectangle. ShowAD()
// opens the placement over "area" (in root coordinates, with the root's size as the window size)
// unless ads are removed or disabled or a window is showing on the layers "Top" or "Guide";
// CloseAD() closes it.
#pragma once

#include "game/ui/BaseComponent.h"

#include <string>

namespace Tankorb {

class AD_YuanSheng : public BaseComponent {
public:
    // `obj` may be null (nothing opens). With `showAdImmediate`, ShowAD() runs at once.
    AD_YuanSheng(uikit::UiObject* obj, std::string adName, bool showAdImmediate = false);

    void ShowAD();
    void CloseAD();

    std::string adName;
    // "ad1" in the overseas edition, "ad0" otherwise; null when the object lacks it.
    uikit::UiObject* ad = nullptr;
};

} // namespace Tankorb

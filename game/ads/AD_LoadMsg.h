// A native ad in a message window (settings, level-up, new tank, opened red packet, exit): the
// component sits on the UI object that marks the ad's rectangle. ShowAD() (unless ads are
// removed) opens the placement in that rectangle, taken as the object's position within its
// parent and its size, in UI units with the root's size as the window size; CloseAD() closes it.
// The marker's parent must therefore stand at the root's origin (a window's full-screen
// component) for the ad to cover the marker.
#pragma once

#include "game/ui/BaseComponent.h"

#include <string>

namespace Tankorb {

class AD_LoadMsg : public BaseComponent {
public:
    static constexpr const char* DEFAULT_AD_NAME = "load_msg";

    // `obj` is the marker (may be null: nothing opens). With `showAdImmediate`, ShowAD() runs at
    // once.
    explicit AD_LoadMsg(uikit::UiObject* obj, bool showAdImmediate = false,
                        std::string adName = DEFAULT_AD_NAME);

    void ShowAD();
    void CloseAD();

    std::string adName;
};

} // namespace Tankorb

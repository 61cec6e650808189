// The loading window shown while a scene loads: a full-screen backdrop with the game's name and a
// progress bar ("progress") on the layer "Window", modal, without animations. The bar never
// shows less than minProgressRate of its length, so it starts at 10 %.
//
// Made with new (the open windows' registry owns it) by the application controller's scene load
// through GameCtrl::createLoadingWindow (see ServiceWindows), which sets its progress every frame
// and closes it when the scene is up.
#pragma once

#include "game/ui/BaseWindow.h"

namespace uikit {
class UiProgressBar;
}

namespace Tankorb {

class LoadingWin : public BaseWindow {
public:
    // The least fraction of the bar shown.
    static constexpr float minProgressRate = 0.1f;

    LoadingWin();

    // Shows `percent` (0..1) of the bar: never below minProgressRate, never beyond the full bar.
    void Set(float percent);

    // The bar, or null when the package lacks it.
    uikit::UiProgressBar* progress = nullptr;

private:
    void onUIComplete();
};

} // namespace Tankorb

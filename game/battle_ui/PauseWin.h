// The pause menu of a battle: sets the engine's time scale to 0 while it is open, shows the
// interstitial "pause", and offers to resume ("btnResume") or to leave ("btnBack", which calls
// onBack once after the window closed).
#pragma once

#include "game/ui/BaseWindow.h"

namespace Tankorb {

class AD_Plaque;

class PauseWin : public BaseWindow {
public:
    explicit PauseWin(Callback onBack);

    Callback onBack;
    AD_Plaque* adPlaque = nullptr;
};

} // namespace Tankorb

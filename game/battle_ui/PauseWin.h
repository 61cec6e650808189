// The pause menu of a battle: sets the engine's time scale to 0 while it is open, shows the
// interstitial "pause", and offers to resume ("btnResume") or to leave ("btnBack", which calls
// onBack once after the window closed). Modal, without the opening animation, with the closing
// one; the window's own animations run on unscaled time, so they play while the battle stands.
//
//   new PauseWin([this] { leaveBattle(); });   // owned by the open windows' registry
//
// However the window goes (also disposed by a scene change or a shutdown), the time scale is set
// back to 1 and the interstitial is closed: the battle never stays frozen behind it.
#pragma once

#include "game/ui/BaseWindow.h"

#include <any>

namespace Tankorb {

class AD_Plaque;

class PauseWin : public BaseWindow {
public:
    explicit PauseWin(Callback onBack);

    Callback onBack;
    AD_Plaque* adPlaque = nullptr;

    void Dispose() override;

private:
    void onUIComplete();
    // Another window opening over this one closes the interstitial (the time stays frozen).
    void onWindowOpened(const std::any& sender);
    void onClickResume();
    void onClickBack();
    // Closes the interstitial and forgets it, and gives the battle its time back.
    void resumeTime();

    bool paused_ = false;
};

} // namespace Tankorb

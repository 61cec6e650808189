// The exit confirmation the back key opens (GameCtrl::showExitConfirm, see ServiceWindows): a
// modal window above everything (layer "TopTop") asking whether to quit. While it is open the
// native ads of other windows are closed and the interstitial "exit_game" shows. "btnOK" quits the
// application, "btnCancel" closes the window; a tutorial step that shows itself ("GUIDE_SHOW")
// closes it at once.
#pragma once

#include "game/ui/BaseWindow.h"

namespace Tankorb {

class AD_Plaque;

class TipExitGameWin : public BaseWindow {
public:
    // The open confirmation, or null. At most one is open.
    static inline TipExitGameWin* inst = nullptr;

    // Opens the confirmation unless one is open.
    static void Show();

    // Closes the interstitial, forgets inst and closes the window (with its closing animation
    // unless it was switched off). Hides BaseWindow::Close so that every way out of the window
    // takes these steps.
    void Close();
    // Also when the window goes without Close (disposed with everything at shutdown).
    void Dispose() override;

    // The interstitial of the window (a child component), null until the UI is ready.
    AD_Plaque* adPlaque = nullptr;

private:
    TipExitGameWin();
    void onUIComplete();
    void onGuideShow();
    void releaseAd();
};

} // namespace Tankorb

// Start-up wiring of the service windows into the layers below them, which know nothing of the
// windows: the application controller's scene loads show a LoadingWin, its back key opens the
// TipExitGameWin, and the cash layer's tips (HongbaoData::showTip) show as TipFloatWin.
#pragma once

namespace Tankorb {

// Fills GameCtrl::createLoadingWindow, GameCtrl::showExitConfirm and HongbaoData::showTip. Call it
// once at start-up (and again after a reset of the process-wide state, which empties them).
void InstallServiceWindows();

} // namespace Tankorb

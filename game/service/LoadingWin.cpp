#include "game/service/LoadingWin.h"

#include "uikit/UiProgressBar.h"

#include <algorithm>

namespace Tankorb {

LoadingWin::LoadingWin() {
    createUI(
        "Tankorb", "LoadingWinUI", [this] { onUIComplete(); }, true, false, false);
}

void LoadingWin::onUIComplete() {
    uikit::UiObject* bar = GetChild("progress");
    progress = bar ? bar->as<uikit::UiProgressBar>() : nullptr;
    Set(0.0f);
}

void LoadingWin::Set(float percent) {
    if (!progress)
        return;
    // Written so that NaN (a load that reports no progress) also shows the least fraction.
    if (!(percent >= minProgressRate))
        percent = minProgressRate;
    percent = std::min(percent, 1.0f);
    progress->setValue(progress->max() * percent);
}

} // namespace Tankorb

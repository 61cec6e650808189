// The window in front of the challenge mode: the day's best score out of 20, the runs left and
// the pause after the last start; starts a run with its button, or through a video that skips
// the pause. The controller "ad" is 1 while the video is the way to start (a video is ready and
// the start button is disabled by the pause), else 0. The texts refresh every second until no run
// is left.
#pragma once

#include "game/ui/BaseWindow.h"

#include <chrono>
#include <string>

namespace uikit {
class UiController;
}

namespace Tankorb {

class AD_VideoButtion;

class TiaoZhanWin : public BaseWindow {
public:
    TiaoZhanWin();

    // "{0}:{1:00}:{2:00}" (hours, minutes, seconds) of a positive time, whole seconds rounded
    // down.
    [[nodiscard]] static std::string FormatResetTime(std::chrono::milliseconds left);
    // The fortress of a challenge run: any fortress, locked ones included, all equally likely.
    [[nodiscard]] static int PickFortressId();
    // Uses one of the day's runs and starts the run in challenge mode.
    static void DoStartRun();

    uikit::UiObject* btnStart = nullptr;
    uikit::UiObject* resetTime = nullptr;
    uikit::UiObject* progress = nullptr;
    uikit::UiController* ctrlAd = nullptr;
    AD_VideoButtion* ad = nullptr; // only when runs were left at opening
    int times = 0;                 // runs left, as last read

private:
    void onUIComplete();
    void refresh();
    void start();
    void setAd(bool ready);
};

} // namespace Tankorb

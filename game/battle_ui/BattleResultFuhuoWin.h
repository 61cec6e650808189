// The relive offer after a failure that may be relived: a countdown ring from
// countDownSeconds to 0 (paused while a window is open on the "Top" or "Guide" layer, and while
// the video plays), a rewarded video that relives (BattleCtrl::FuHuo, five more shells), and
// "btnGo" that gives up. Giving up, the countdown running out or no video being available closes
// the window at once and calls the pass callback (the failure window or the mode's result).
#pragma once

#include "game/ui/BaseWindow.h"
#include "uikit/UiTimers.h"

#include <string>

namespace uikit {
class UiImage;
}

namespace Tankorb {

class AD_VideoButtion;

class BattleResultFuhuoWin : public BaseWindow {
public:
    explicit BattleResultFuhuoWin(Callback onPass);

    Callback callbackOnPass;
    float countDownSeconds = 5.0f;
    float countDownInterval = 0.04f;
    float countDownTime = 0.0f;
    AD_VideoButtion* btnPlay = nullptr;

    // The ring ("circle", radial fill) and the number ("count") of the countdown.
    uikit::UiImage* circle = nullptr;
    uikit::UiObject* count = nullptr;

private:
    void onUIComplete();
    // One step of the countdown timer.
    void doCountDown();
    void startCountDown();
    void stopCountDown();
    void onAdReady(bool ready);
    void onAdPlayed(bool watched);
    // Closes at once and calls the pass callback (once, and never after a relive).
    void giveUp();

    uikit::TimerId countDownTimer_ = 0;
    // The relive or the pass has started: nothing more happens.
    bool decided_ = false;
    // The video button's first readiness check said no.
    bool noVideoAtOpen_ = false;
};

} // namespace Tankorb

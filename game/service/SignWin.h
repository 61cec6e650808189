// The daily sign-in window: the ladder of seven days ("day0".."day6", each with the controllers
// "day" and "got", a "border" on today's slot and its reward in "amount"), "btnGet" that claims
// today's reward and the video button "btnPlay" (placement "sign_mfzs") that claims the larger
// one instead. A claim signs in, credits the diamonds, counts the lab task "finishSignIn" and
// shows the congratulation window. The days pop in one after another when the window opens.
// Nothing can be claimed twice a day: both buttons are off once today is signed, and "btnOK"
// (shown then) closes.
//
//   new SignWin();   // owned by the open windows' registry
#pragma once

#include "game/ui/BaseWindow.h"
#include "uikit/UiTimers.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace uikit {
class UiController;
class UiTween;
} // namespace uikit

namespace Tankorb {

class AD_VideoButtion;

class SignWin : public BaseWindow {
public:
    static constexpr int DAYS = 7;
    static constexpr float DELAY_SHOW_CLOSE = 1.2f;
    static constexpr float DAY_ANIM_START = 0.1f;    // before the first day pops in
    static constexpr float DAY_ANIM_INTERVAL = 0.1f; // between the days

    SignWin();

    // The window was shown during this run (the main screen opens it by itself only once).
    [[nodiscard]] static bool showed() { return showed_; }
    static void set_showed(bool value) { showed_ = value; }

    void Dispose() override;

    // Today's diamonds, both 0 when today is signed already.
    uint32_t reward = 0;
    uint32_t rewardBuyAd = 0;
    std::vector<uikit::UiObject*> days;
    uikit::UiObject* btnGet = nullptr;
    AD_VideoButtion* btnPlay = nullptr;
    uikit::UiController* ctrlAd = nullptr;
    std::vector<std::shared_ptr<uikit::UiTween>> tweeners;
    // The next day to start popping in.
    int dayAnimating = 0;

private:
    void onUIComplete();
    void onClickGet();
    void onAdPlayed(bool watched);
    void onAdReady(bool ready);
    void claim(uint32_t diamonds);
    void startDayAnim();
    void popNextDay();
    void playDayStep(uikit::UiObject& day, size_t step);

    static inline bool showed_ = false;
    bool claimed_ = false;
    uikit::TimerId dayTimer_ = 0;
};

} // namespace Tankorb

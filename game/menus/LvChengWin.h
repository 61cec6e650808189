// The fortress window: a carousel of the fortresses, how far each locked one is from unlocking,
// the fortress in use, a video that lends a locked one for a battle, and the random switch.
// `targetId` > 0 is shown first. The controller "state" of the selected fortress: 1 in use,
// 3 locked, 0 otherwise (no fortress is in use while the random switch is on).
#pragma once

#include "game/ui/BaseWindow.h"

#include <string>

namespace uikit {
class UiButton;
class UiController;
class UiProgressBar;
} // namespace uikit

namespace Tankorb {

class AD_VideoButtion;
class MenuCarousel;
class PlayerLvCheng;

class LvChengWin : public BaseWindow {
public:
    explicit LvChengWin(int targetId = 0);

    static constexpr int STATE_UNLOCKED = 0;
    static constexpr int STATE_USING = 1;
    static constexpr int STATE_LOCKED = 3;

    // Where the window opens: `targetId` when positive; otherwise a random locked fortress that
    // is not the lent one; otherwise the last unlocked fortress; otherwise fortress 1.
    [[nodiscard]] static int PickStartId(int targetId);
    // The fortress shown as in use: none (0) while isRandom, else usingId_AD when positive, else
    // usingId.
    [[nodiscard]] static int ShownUsingId();
    // "fmtLvChengUnlock" with the finished chapters and the chapters `unlockLevel` needs.
    [[nodiscard]] static std::string UnlockProgressText(int finished, int unlockLevel);

    // Shows the selected fortress again.
    void Refresh();

    int targetId = 0;
    PlayerLvCheng* LvCheng = nullptr;
    AD_VideoButtion* ad = nullptr;
    uikit::UiController* state = nullptr;
    MenuCarousel* list = nullptr;
    uikit::UiObject* btnLeft = nullptr;
    uikit::UiObject* btnRight = nullptr;
    uikit::UiObject* name = nullptr;
    uikit::UiObject* num = nullptr;
    uikit::UiProgressBar* progress = nullptr;
    uikit::UiButton* rand = nullptr;
    int currentId = 0; // the selected fortress

private:
    void onUIComplete();
    void showFortress(int entry);
    void onVideo(bool watched);

    int videoId_ = 0; // the fortress the running video was started for
};

} // namespace Tankorb

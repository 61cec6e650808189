// The tip over the level panel ("level/tip"), "tipUpgradeForCash": shown while the cash layer is
// on and the player is below the top level, for SECONDS_HIDE seconds each time it turns visible.
// `inst` is the tip of the open main screen.
#pragma once

#include "game/ui/BaseComponent.h"
#include "uikit/UiTimers.h"

namespace Tankorb {

class MainUI_TipLevel : public BaseComponent {
public:
    static constexpr int SECONDS_HIDE = 30;

    // `obj` may be null: the tip then only keeps its state.
    explicit MainUI_TipLevel(uikit::UiObject* obj);
    ~MainUI_TipLevel() override;

    // Shows the tip when the cash layer is on and the level is below the top, hides it
    // otherwise; nothing changes while that state is already the one shown.
    void ShowTip();
    void HideTip();
    void Dispose() override;

    static inline MainUI_TipLevel* inst = nullptr;
    int count = 0; // seconds shown
    bool isShowing = false;

private:
    void setShowing(bool show);
    void onSecond();

    uikit::TimerId countTimer_ = 0;
};

} // namespace Tankorb

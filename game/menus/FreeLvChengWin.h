// The offer, before a normal battle, to fight in the locked fortress `id` through a rewarded
// video. Every close runs `callback` first (the battle starts from it).
#pragma once

#include "game/ui/BaseWindow.h"

namespace Tankorb {

class AD_VideoButtion;

class FreeLvChengWin : public BaseWindow {
public:
    FreeLvChengWin(int id, Callback callback);

    int id = 0;
    Callback callback;
    AD_VideoButtion* ad = nullptr;

private:
    void onUIComplete();
    // Runs callback (once), then closes without the animation.
    void closeWindow();
};

} // namespace Tankorb

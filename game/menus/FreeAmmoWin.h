// The offer, before a normal battle, to try the locked shell kind `id` for that battle through
// a rewarded video. Every close runs `callback` first (the battle starts from it).
#pragma once

#include "game/ui/BaseWindow.h"

namespace Tankorb {

class AD_VideoButtion;

class FreeAmmoWin : public BaseWindow {
public:
    FreeAmmoWin(int id, Callback callback);

    int id = 0;
    Callback callback;
    AD_VideoButtion* ad = nullptr;

private:
    void onUIComplete();
    // Runs callback (once), then closes without the animation.
    void closeWindow();
};

} // namespace Tankorb

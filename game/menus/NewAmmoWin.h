// Announces a shell kind the player can now unlock: its picture and name; "btnOK" closes,
// "btnGo" closes and opens the tanks window on that kind.
#pragma once

#include "game/player/PlayerPaoDan.h"
#include "game/ui/BaseWindow.h"

namespace Tankorb {

class NewAmmoWin : public BaseWindow {
public:
    explicit NewAmmoWin(const PlayerPaoDan::Info& info);

    PlayerPaoDan::Info info;

private:
    void onUIComplete();
};

} // namespace Tankorb

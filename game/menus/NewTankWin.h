// Announces the tank just unlocked (PlayerData::unlockTankId): its icon, name and power, and its
// freeDiamond_newTank payout, which "btnOK" flies into the currency bar. `cbOnClose` runs when
// the window closes (the battle HUD goes on with it).
#pragma once

#include "game/player/LargeNum.h"
#include "game/ui/BaseWindow.h"

namespace Tankorb {

class PlayerGoldDiam;

class NewTankWin : public BaseWindow {
public:
    explicit NewTankWin(Callback cbOnClose);

    Callback cbOnClose;
    LargeNum diamondCount;
    uikit::UiObject* btnOK = nullptr;
    PlayerGoldDiam* goldDiam = nullptr;
};

} // namespace Tankorb

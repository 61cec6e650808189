// Announces the tank just unlocked (PlayerData::unlockTankId): its icon, name and power, and its
// freeDiamond_newTank payout, which "btnOK" flies into the currency bar. `cbOnClose` runs when
// the window closes (the battle HUD goes on with it), before the window's closing animation; it
// runs exactly once, also when the tank has no configuration row (the window then closes at once).
//
//   new NewTankWin([this] { goOn(); });   // owned by the open windows' registry
#pragma once

#include "game/player/LargeNum.h"
#include "game/ui/BaseWindow.h"

#include <cstdint>

namespace Tankorb {

class PlayerGoldDiam;

class NewTankWin : public BaseWindow {
public:
    explicit NewTankWin(Callback cbOnClose);

    // The tank whose unlock reaches the cash server's goal ("reachGoal").
    static constexpr int TANK_ID_REACH_GOAL = 5;

    Callback cbOnClose;
    LargeNum diamondCount;
    uikit::UiObject* btnOK = nullptr;
    PlayerGoldDiam* goldDiam = nullptr;
    // The tank shown (PlayerData::unlockTankId when the window opened).
    int tankId = 0;

private:
    void onUIComplete();
    void onClickOK();
    // The tank's red packet of the cash layer, over this window.
    void checkTankHongbao();
    // Runs cbOnClose (once), then closes.
    void closeWindow();

    bool confirmed_ = false;
    uint64_t payout_ = 0; // diamondCount as a whole number
};

} // namespace Tankorb

// The failure window of a normal level: reports the finished chapter, plays "Sound_defeat",
// shows the native ad and (where the level allows it) the interstitial "level_fail", asks the
// main screen to offer a free trial shell next time, and "btnBack" leads back to the main scene.
#pragma once

#include "game/battle_ui/BattleResultWin.h"

namespace Tankorb {

class BattleResultFailWin : public BattleResultWin {
public:
    BattleResultFailWin();

private:
    void onUIComplete();
};

} // namespace Tankorb

// Announces a fortress that the finished chapters have just unlocked: its picture and name;
// "btnOK" closes. The level-success window opens it.
#pragma once

#include "game/player/PlayerLvCheng.h"
#include "game/ui/BaseWindow.h"

namespace Tankorb {

class NewLvChengWin : public BaseWindow {
public:
    explicit NewLvChengWin(const PlayerLvCheng::Info& info);

    PlayerLvCheng::Info info;
};

} // namespace Tankorb

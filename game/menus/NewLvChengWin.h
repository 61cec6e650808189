// Announces a fortress that the finished chapters have just unlocked: its picture (the icon of the
// label "show") and name; "btnOK" closes. The level-success window opens it (and marks the
// fortress announced). Modal, with the opening and closing animations.
//
//   if (PlayerLvCheng::Info* info = PlayerLvCheng::inst().GetTipUnlock()) new NewLvChengWin(*info);
#pragma once

#include "game/player/PlayerLvCheng.h"
#include "game/ui/BaseWindow.h"

namespace Tankorb {

class NewLvChengWin : public BaseWindow {
public:
    explicit NewLvChengWin(const PlayerLvCheng::Info& info);

    PlayerLvCheng::Info info;

private:
    void onUIComplete();
};

} // namespace Tankorb

// The packet of a new user level (the level's reward_cash), opened after the video "double_goal_mfzs";
// opening adds the value to the cash store.
#pragma once

#include "game/cash/HongbaoCashWin.h"

namespace Tankorb {

class HongbaoNewLevelWin final : public HongbaoCashWin {
public:
    // Opens the packet of `cash` yuan (the overseas twin on the overseas edition); `onClose` gets
    // whether it was opened.
    static BaseWindow* Show(float cash, CloseCallback onClose);

    HongbaoNewLevelWin(float cash, CloseCallback onClose);
};

} // namespace Tankorb

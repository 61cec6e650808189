// The packet of a new tank (a draw of the new-tank source), opened after the video "qhb"; opening
// credits the new-tank source.
#pragma once

#include "game/cash/HongbaoCashWin.h"

namespace Tankorb {

class HongbaoUnlockTankWin final : public HongbaoCashWin {
public:
    // Opens the packet of `cash` yuan (the overseas twin on the overseas edition); `onClose` gets
    // whether it was opened.
    static BaseWindow* Show(float cash, CloseCallback onClose);

    HongbaoUnlockTankWin(float cash, CloseCallback onClose);
};

} // namespace Tankorb

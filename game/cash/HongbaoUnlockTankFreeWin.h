// The packet of tank 2 (a draw of the new-tank source): no video, it opens by itself 2 s after it
// shows; opening credits the new-tank source.
#pragma once

#include "game/cash/HongbaoCashWin.h"

namespace Tankorb {

class HongbaoUnlockTankFreeWin final : public HongbaoCashWin {
public:
    // Opens the packet of `cash` yuan (the overseas twin on the overseas edition); `onClose` gets
    // whether it was opened.
    static BaseWindow* Show(float cash, CloseCallback onClose);

    HongbaoUnlockTankFreeWin(float cash, CloseCallback onClose);
};

} // namespace Tankorb

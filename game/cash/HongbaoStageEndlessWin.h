// The packet of a cleared endless chapter: Show opens it already open (HongbaoStageEndlessWin2)
// on the home edition, or the overseas packet (HwHongbaoStageEndlessWin).
#pragma once

#include "game/cash/HongbaoCashOpenedWin.h"

namespace Tankorb {

class HongbaoStageEndlessWin {
public:
    HongbaoStageEndlessWin() = delete;

    // `cash`: a draw of the endless-chapter source; `callback` gets whether the packet was
    // collected when it closes.
    static BaseWindow* Show(float cash, HongbaoCashOpenedWin::CloseCallback callback);
};

} // namespace Tankorb

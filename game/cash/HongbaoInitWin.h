// The newcomer packet of 1.08 yuan (PlayerCashPoint::INIT_CASH): no video, the caption "新人红包", and it
// opens by itself 2 s after it shows. It credits nothing: PlayerCashPoint::CheckForInit has set the
// cash already.
#pragma once

#include "game/cash/HongbaoCashWin.h"

namespace Tankorb {

class HongbaoInitWin final : public HongbaoCashWin {
public:
    // Opens the packet (the overseas twin on the overseas edition); `callback` gets whether it was
    // opened.
    static BaseWindow* Show(CloseCallback callback);

    explicit HongbaoInitWin(CloseCallback callback);
};

} // namespace Tankorb

// The overseas packet of tank 2: no video, opens by itself after 2 s.
#pragma once

#include "game/cash/HwHongbao_CollectWin.h"

namespace Tankorb {

class HwHongbaoUnlockTankFreeWin final : public HwHongbao_CollectWin {
public:
    HwHongbaoUnlockTankFreeWin(float cash, CloseCallback onClose);
};

} // namespace Tankorb

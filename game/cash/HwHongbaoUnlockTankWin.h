// The overseas packet of a new tank, after the video "qhb".
#pragma once

#include "game/cash/HwHongbao_CollectWin.h"

namespace Tankorb {

class HwHongbaoUnlockTankWin final : public HwHongbao_CollectWin {
public:
    HwHongbaoUnlockTankWin(float cash, CloseCallback onClose);
};

} // namespace Tankorb

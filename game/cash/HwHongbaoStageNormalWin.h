// The overseas packet of a cleared normal level, after the video "js_new".
#pragma once

#include "game/cash/HwHongbao_CollectWin.h"

namespace Tankorb {

class HwHongbaoStageNormalWin final : public HwHongbao_CollectWin {
public:
    HwHongbaoStageNormalWin(float cash, CloseCallback onClose);
};

} // namespace Tankorb

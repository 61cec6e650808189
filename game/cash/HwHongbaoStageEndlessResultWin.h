// The overseas packet of a new endless record, after the video "award_video".
#pragma once

#include "game/cash/HwHongbao_CollectWin.h"

namespace Tankorb {

class HwHongbaoStageEndlessResultWin final : public HwHongbao_CollectWin {
public:
    HwHongbaoStageEndlessResultWin(float cash, CloseCallback onClose);
};

} // namespace Tankorb

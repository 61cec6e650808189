// The overseas packet of a claimed cash task: no video, opens by itself after 1 s, credits nothing
// (claiming the task does).
#pragma once

#include "game/cash/HwHongbao_CollectWin.h"

namespace Tankorb {

class HwHongbaoTaskCashWin final : public HwHongbao_CollectWin {
public:
    explicit HwHongbaoTaskCashWin(float cash);
};

} // namespace Tankorb

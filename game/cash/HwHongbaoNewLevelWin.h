// The overseas packet of a new user level, after the video "double_goal_mfzs"; adds to the cash.
#pragma once

#include "game/cash/HwHongbao_CollectWin.h"

namespace Tankorb {

class HwHongbaoNewLevelWin final : public HwHongbao_CollectWin {
public:
    HwHongbaoNewLevelWin(float cash, CloseCallback onClose);
};

} // namespace Tankorb

// The packet of a cleared endless chapter on the home edition, shown already open: showing it
// credits the endless-chapter source and uses one of the day's endless packets; the video
// "level_continue" credits the same value once more (no second chance used).
#pragma once

#include "game/cash/HongbaoCashOpenedWin.h"

namespace Tankorb {

class HongbaoStageEndlessWin2 final : public HongbaoCashOpenedWin {
public:
    HongbaoStageEndlessWin2(float cash, CloseCallback callback);
};

} // namespace Tankorb

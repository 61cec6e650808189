// The points packet of a finished lab task (the task's cash_point): credited when it shows, and
// once more after the video "boat_mfzs".
#pragma once

#include "game/cash/HongbaoGoldWin.h"

namespace Tankorb {

class HongbaoLabTaskWin final : public HongbaoGoldWin {
public:
    explicit HongbaoLabTaskWin(int amount);
};

} // namespace Tankorb

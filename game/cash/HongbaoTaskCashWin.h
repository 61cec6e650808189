// The packet of a claimed cash task (the task's reward_cash): no video, it opens by itself 1 s after it
// shows. It credits nothing: claiming the task (PlayerCashTask::GetReward) does.
#pragma once

#include "game/cash/HongbaoCashWin.h"

namespace Tankorb {

class HongbaoTaskCashWin final : public HongbaoCashWin {
public:
    // Opens the packet of `cash` yuan (the overseas twin on the overseas edition).
    static BaseWindow* Show(float cash);

    explicit HongbaoTaskCashWin(float cash);
};

} // namespace Tankorb

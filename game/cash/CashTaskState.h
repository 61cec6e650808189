// The state of one cash task, from its progress (CashTaskInfo::state()).
#pragma once

namespace Tankorb {

enum class CashTaskState : int {
    Doing = 0,     // below the "nearly done" threshold
    DoingTop = 1,  // at or above amount_top
    Done = 2,      // target reached, reward not yet claimed
    GotReward = 3, // claimed (progress -1)
};

} // namespace Tankorb

/*
 * Derives a task's state from its progress number on each call, so no separate state has to be
 * kept in step.
 */
#include "game/cash/CashTaskInfo.h"

namespace Tankorb {

CashTaskInfo::CashTaskInfo(const DOCashTask& taskRow, int progress) : task(taskRow), amount(progress) {}

CashTaskState CashTaskInfo::state() const {
    if (amount < 0)
        return CashTaskState::GotReward;
    // Tested before amount_top: with a target of 10 and amount_top 8, progress 10 gives Done, 9
    // gives DoingTop and 7 gives Doing.
    if (amount >= task.amount)
        return CashTaskState::Done;
    if (amount >= task.amount_top)
        return CashTaskState::DoingTop;
    return CashTaskState::Doing;
}

} // namespace Tankorb

// One cash task and its progress: the configured task (a copy) and `amount`, the measured
// progress, where -1 means the reward was claimed.
#pragma once

#include "game/cash/CashTaskState.h"
#include "game/config/DOCashTask.h"

namespace Tankorb {

class CashTaskInfo {
public:
    static constexpr int CLAIMED = -1;

    CashTaskInfo() = default;
    CashTaskInfo(const DOCashTask& task, int amount);

    // The first that holds: claimed (amount < 0), amount >= task.amount, amount >= amount_top,
    // otherwise doing.
    [[nodiscard]] CashTaskState state() const;

    // Orders by task id.
    [[nodiscard]] bool operator<(const CashTaskInfo& other) const { return task.id < other.task.id; }

    DOCashTask task;
    int amount = 0;
};

} // namespace Tankorb

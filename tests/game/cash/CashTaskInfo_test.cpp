// CashTaskInfo: the state read from the progress (the first rule that holds) and the order by
// task id.
#include "game/cash/CashTaskInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace Tankorb {
namespace {

DOCashTask task(int id, int amount, int amountTop) {
    DOCashTask t;
    t.id = id;
    t.task_id = id;
    t.amount = amount;
    t.amount_top = amountTop;
    return t;
}

TEST(CashTaskInfoTest, StateFollowsTheProgress) {
    struct Case {
        int amount, amountTop, progress;
        CashTaskState state;
    };
    const Case cases[] = {
        {3, 2, -1, CashTaskState::GotReward},
        {3, 2, 0, CashTaskState::Doing},
        {3, 2, 1, CashTaskState::Doing},
        {3, 2, 2, CashTaskState::DoingTop},
        {3, 2, 3, CashTaskState::Done},
        {3, 2, 7, CashTaskState::Done},
        // A threshold equal to the target: Done is checked first.
        {1, 1, 1, CashTaskState::Done},
        {1, 1, 0, CashTaskState::Doing},
        // A claimed task stays claimed whatever its target.
        {0, 0, -1, CashTaskState::GotReward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << "/" << c.amountTop << " at " << c.progress);
        EXPECT_EQ(CashTaskInfo(task(1, c.amount, c.amountTop), c.progress).state(), c.state);
    }
}

TEST(CashTaskInfoTest, OrdersByTaskId) {
    std::vector<CashTaskInfo> infos{{task(3, 1, 1), 0}, {task(1, 1, 1), 5}, {task(2, 1, 1), -1}};
    std::sort(infos.begin(), infos.end());
    EXPECT_EQ(infos[0].task.id, 1);
    EXPECT_EQ(infos[1].task.id, 2);
    EXPECT_EQ(infos[2].task.id, 3);
}

} // namespace
} // namespace Tankorb

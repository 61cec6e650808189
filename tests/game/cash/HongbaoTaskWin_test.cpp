// The cash-task list: its order (nearly done first, then done, then the rest), where "btnGo"
// leads for each kind of task, and claiming a done task with and without a video.
#include "game/cash/HongbaoTaskWin.h"

#include "game/ads/AdNames.h"
#include "game/battle/BattleCtrl.h"
#include "game/cash/HongbaoTaskCashWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/cash/PlayerCashTask.h"
#include "game/config/DataConfig.h"
#include "game/core/TankorbUI.h"
#include "game/i18n/GameStrings.h"
#include "game/menus/LvChengWin.h"
#include "game/menus/MainUI.h"
#include "game/menus/TanksWin.h"
#include "game/menus/TiaoZhanWin.h"
#include "game/player/PlayerModeEndless.h"
#include "game/service/SignWin.h"
#include "game/store/GameData.h"
#include "support/CashWindowFixture.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiList.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Tankorb {
namespace {

// A task of id `id` with target 10, nearly done from 5, at progress `amount`.
CashTaskInfo taskWinTask(int id, int amount, const char* judge = "stage", bool adGet = false) {
    // `id` fills both ids, so a list of task_id values names the tasks passed in. With these
    // limits the progress alone picks the group: 0 to 4 is the rest, 5 to 9 nearly done, 10 and up
    // done, and -1 marks a claimed task.
    DOCashTask t;
    t.id = id;
    t.task_id = id;
    t.amount = 10;
    t.amount_top = 5;
    t.reward_cash = 0.3f;
    t.judge_type = judge;
    t.ad_get = adGet;
    return CashTaskInfo(t, amount);
}

// Keeps the row order, so one comparison of the result checks both which tasks are listed and
// where they stand.
std::vector<int> taskWinIds(const std::vector<CashTaskInfo>& rows) {
    std::vector<int> ids;
    for (const CashTaskInfo& r : rows)
        ids.push_back(r.task.task_id);
    return ids;
}

class HongbaoTaskWinTest : public testsupport::CashWindowFixture {};

TEST(HongbaoTaskWinOrder, NearlyDoneFirstThenDoneThenTheRest) {
    struct Case {
        const char* name;
        std::vector<CashTaskInfo> tasks; // sorted by id
        std::vector<int> order;
    };
    // In the first case ids 2, 4, 6, 7 and 8 are nearly done. Only 2, 4 and 6 take the head; 3 and
    // 9 follow as done, then 1, 5, 7 and 8 in id order, while 10 is claimed and missing. In the
    // second only 4 is nearly done, so 1 and 3 from the rest fill the head and stand before the
    // done task 2.
    const Case cases[] = {
        {"five nearly done: the first three by id head the list, the other two wait among the rest",
         {taskWinTask(1, 0), taskWinTask(2, 6), taskWinTask(3, 10), taskWinTask(4, 7), taskWinTask(5, 1),
          taskWinTask(6, 5), taskWinTask(7, 9), taskWinTask(8, 8), taskWinTask(9, 12), taskWinTask(10, -1)},
         {2, 4, 6, 3, 9, 1, 5, 7, 8}},
        {"fewer than three nearly done: topped up from the front of the rest",
         {taskWinTask(1, 0), taskWinTask(2, 10), taskWinTask(3, 1), taskWinTask(4, 6), taskWinTask(5, 2)},
         {4, 1, 3, 2, 5}},
        {"claimed tasks are left out", {taskWinTask(1, -1), taskWinTask(2, -1)}, {}},
        {"nothing nearly done, one done", {taskWinTask(1, 11), taskWinTask(2, 0)}, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(taskWinIds(HongbaoTaskWin::OrderTasks(c.tasks)), c.order);
    }
}

TEST_F(HongbaoTaskWinTest, TheListShowsTheModelsTasksInThatOrderWithTheirState) {
    PlayerCashTask& tasks = PlayerCashTask::inst();
    auto* w = new HongbaoTaskWin();
    play(0.2f);
    // The expected order comes from OrderTasks itself, so this only checks that the window applies
    // it to the model's tasks; the order as such is checked above.
    EXPECT_EQ(taskWinIds(w->rows), taskWinIds(HongbaoTaskWin::OrderTasks(tasks.taskInfos)));
    // An empty list would pass the comparison above, and front() and getChildAt(0) below need a
    // first row.
    ASSERT_FALSE(w->rows.empty());
    auto* list = dynamic_cast<uikit::UiList*>(w->GetChild("list"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->numItems(), static_cast<int>(w->rows.size()));
    auto* first = list->getChildAt(0)->as<uikit::UiComponent>();
    const CashTaskInfo& row = w->rows.front();
    EXPECT_EQ(first->getChild("desc")->text(), row.task.desc().empty() ? row.task.name() : row.task.desc());
    EXPECT_FALSE(first->getChild("taskId")->visible()) << "ids only in test builds";
    EXPECT_TRUE(w->GetChild("hb")->visible()) << "the home edition's header";
}

TEST_F(HongbaoTaskWinTest, GoLeadsWhereTheTaskIsDone) {
    struct Case {
        // Only labels the trace; the task that is tapped comes from taskId.
        const char* judge;
        int taskId;
        // Called after the frames have run, since the target window does not exist yet when the
        // table is built.
        std::function<bool()> opened;
    };
    const Case cases[] = {
        {"sign", 1, [this] { return one<SignWin>() != nullptr; }},
        {"stage_tz", 10, [this] { return one<TiaoZhanWin>() != nullptr; }},
        {"unlock_trip", 15, [this] { return one<LvChengWin>() != nullptr; }},
        {"unlock_ammo", 19, [this] { return one<TanksWin>() != nullptr; }},
        {"skill_hole: only closes", 8, [] { return BaseWindow::OpenCount() == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.judge);
        auto* w = new HongbaoTaskWin();
        play(0.2f);
        const CashTaskInfo* info = PlayerCashTask::inst().GetTaskInfo(c.taskId);
        ASSERT_NE(info, nullptr);
        w->onClickGo(*info);
        play(0.5f);
        EXPECT_TRUE(open<HongbaoTaskWin>().empty()) << "the list closes";
        EXPECT_TRUE(c.opened());
        // Each case needs an empty screen: a window left from an earlier one would break the last
        // case, which expects OpenCount() to be 0.
        BaseWindow::DisposeAll();
        play(0.1f);
    }
}

TEST_F(HongbaoTaskWinTest, GoStartsTheRunsFromTheMainScreensCashStartButtons) {
    struct Case {
        const char* judge;
        int taskId;
        int runsUsed; // endless runs already played today
        int mode;     // the battle mode started, -1: none
    };
    const Case cases[] = {
        {"stage", 2, 0, BattleCtrl::MODE_NORMAL},
        {"stage_endless", 9, 0, BattleCtrl::MODE_ENDLESS},
        {"stage_endless with no run left today", 9, PlayerModeEndless::TIMES_MAX_PER_DAY, -1},
    };
    std::vector<int> scenes;
    TankorbUI::createBattleScreen = [&](int sceneId) { scenes.push_back(sceneId); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.judge);
        // The store and the singleton are both reset, so the runs counted in one case do not use
        // up the daily limit of the next.
        GameData::DeleteAll();
        PlayerModeEndless::Destroy();
        for (int i = 0; i < c.runsUsed; ++i)
            PlayerModeEndless::inst().DoModeStart();
        // The mode is static and keeps the last case's value. Setting -1 shows whether this case
        // started a battle, which matters for the third one, coming right after an endless run.
        BattleCtrl::mode = -1;
        // Rebuilt for each case, because a started run closes it.
        auto screen = std::make_unique<MainUI>();
        play(0.1f);
        ASSERT_EQ(screen->startGames, screen->startGamesCashPoint) << "the cash layer's start group";
        auto* w = new HongbaoTaskWin();
        play(0.2f);
        w->onClickGo(*PlayerCashTask::inst().GetTaskInfo(c.taskId));
        play(0.5f);
        EXPECT_EQ(BattleCtrl::mode, c.mode);
        // Both sides are bools: the screen must be gone when a mode was started and still there
        // when it was not.
        EXPECT_EQ(MainUI::inst() == nullptr, c.mode >= 0) << "a run closes the main screen";
        BaseWindow::DisposeAll();
        screen.reset();
        play(0.1f);
    }
}

TEST_F(HongbaoTaskWinTest, ClaimingADoneTaskShowsItsPacketCreditsTheRewardAndDropsTheRow) {
    PlayerCashTask& tasks = PlayerCashTask::inst();
    tasks.DoSign(); // task 1: one sign-in
    // Brings the sign-in into the task's progress before state() is read.
    tasks.RefreshTaskAmount();
    ASSERT_EQ(tasks.GetTaskInfo(1)->state(), CashTaskState::Done);
    PlayerCashPoint::inst().set_cash(1.0f);
    auto* w = new HongbaoTaskWin();
    play(0.2f);
    const size_t before = w->rows.size();
    w->onClickGet(*tasks.GetTaskInfo(1));
    EXPECT_NE(one<HongbaoTaskCashWin>(), nullptr);
    EXPECT_NEAR(PlayerCashPoint::inst().cash(), 1.0f + tasks.GetTaskInfo(1)->task.reward_cash, 0.001f);
    EXPECT_EQ(tasks.GetTaskInfo(1)->state(), CashTaskState::GotReward);
    EXPECT_EQ(w->rows.size(), before - 1);
    // Claiming again gives nothing.
    w->onClickGet(*tasks.GetTaskInfo(1));
    // Still one reward above 1.0, not two, as the task is already GotReward.
    EXPECT_NEAR(PlayerCashPoint::inst().cash(), 1.0f + tasks.GetTaskInfo(1)->task.reward_cash, 0.001f);
}

TEST_F(HongbaoTaskWinTest, ATaskThatAsksForAVideoIsClaimedOnlyAfterAWatchedOne) {
    struct Case {
        const char* name;
        // Ads that can be played; an empty list makes the claim fail without a video, even with
        // `watched` set.
        std::vector<std::string> ready;
        bool watched;
        bool claimed;
    };
    const Case cases[] = {
        {"watched", {std::string(AdNames::VIDEO_CASH_TASK)}, true, true},
        {"left early", {std::string(AdNames::VIDEO_CASH_TASK)}, false, false},
        {"no video ready", {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model, together with the DeleteAll at the end of the loop, gives each case an
        // unclaimed task 6. Otherwise the claim of the first case would still stand in the second,
        // which expects none.
        PlayerCashTask::Destroy();
        PlayerCashTask& tasks = PlayerCashTask::inst();
        CashTaskInfo* info = tasks.GetTaskInfo(6); // three sign-ins, claimed after a video
        ASSERT_NE(info, nullptr);
        ASSERT_TRUE(info->task.ad_get);
        for (int i = 0; i < 3; ++i)
            tasks.DoSign();
        tasks.RefreshTaskAmount();
        ads(c.ready, c.watched);
        auto* w = new HongbaoTaskWin();
        play(0.2f);
        w->onClickGetAd(*tasks.GetTaskInfo(6));
        // Runs past the end of the video, so its result has reached the window before the state is
        // read.
        play(static_cast<float>(kVideoSeconds) + 0.2f);
        EXPECT_EQ(tasks.GetTaskInfo(6)->state() == CashTaskState::GotReward, c.claimed);
        if (!c.claimed)
            EXPECT_EQ(tips(), std::vector<std::string>{GameStrings::Get("noAdVideo")});
        BaseWindow::DisposeAll();
        play(0.1f);
        GameData::DeleteAll();
    }
}

} // namespace
} // namespace Tankorb

/*
 * Shows the cash tasks as rows and acts on taps: go to the task's screen, claim, or claim after a
 * video. refreshList copies PlayerCashTask's tasks into rows through OrderTasks, and renderRow
 * draws from that copy by index. Taps carry a task id and look the task up in rows again. A video
 * claim parks its task in pendingAd_, starts btnVideo and ends in onAdPlayed, which goes on
 * through onClickGet like a plain claim. The tap handlers do nothing once the window is closing or
 * disposed.
 */
#include "game/cash/HongbaoTaskWin.h"

#include "engine/core/Log.h"
#include "game/ads/AD_VideoButtion.h"
#include "game/ads/AdNames.h"
#include "game/cash/HongbaoFormat.h"
#include "game/cash/HongbaoTaskCashWin.h"
#include "game/cash/PlayerCashTask.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/GameStrings.h"
#include "game/menus/LvChengWin.h"
#include "game/menus/MainUI.h"
#include "game/menus/MainUI_BtnStartGame.h"
#include "game/menus/TanksWin.h"
#include "game/menus/TiaoZhanWin.h"
#include "game/player/PlayerModeEndless.h"
#include "game/player/PlayerPaoDan.h"
#include "game/service/SignWin.h"
#include "game/service/TipFloatWin.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiList.h"
#include "uikit/UiObject.h"
#include "uikit/UiProgressBar.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Tankorb {

HongbaoTaskWin::HongbaoTaskWin() {
    createUI_TopTop(
        "Tankorb", "HongbaoTaskWinUI", [this] { onUIComplete(); }, true, false, false);
}

// Puts up to TOP_DOING_COUIT unfinished tasks first, then the finished ones waiting to be claimed,
// then the remaining unfinished ones. Claimed tasks are dropped. With a limit of 2, a DoingTop
// task A, a Done task B and Doing tasks C and D (C sorting first) come out as A, C, B, D.
std::vector<CashTaskInfo> HongbaoTaskWin::OrderTasks(const std::vector<CashTaskInfo>& tasks) {
    std::vector<CashTaskInfo> top, done, others;
    for (const CashTaskInfo& t : tasks) {
        switch (t.state()) {
        case CashTaskState::GotReward:
            break;
        case CashTaskState::Done:
            done.push_back(t);
            break;
        case CashTaskState::DoingTop:
            if (static_cast<int>(top.size()) < TOP_DOING_COUIT)
                top.push_back(t);
            else
                others.push_back(t);
            break;
        case CashTaskState::Doing:
            others.push_back(t);
            break;
        }
    }
    // Both lists were filled in task-id order, so the rest keeps that order.
    std::stable_sort(others.begin(), others.end());
    // Free top places are filled from the front of the sorted rest; erasing each moved task keeps
    // it from being listed twice.
    while (static_cast<int>(top.size()) < TOP_DOING_COUIT && !others.empty()) {
        top.push_back(others.front());
        others.erase(others.begin());
    }
    std::vector<CashTaskInfo> ordered = std::move(top);
    ordered.insert(ordered.end(), done.begin(), done.end());
    ordered.insert(ordered.end(), others.begin(), others.end());
    return ordered;
}

void HongbaoTaskWin::onUIComplete() {
    GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_INFORM));
    btnVideo = AddComp(new AD_VideoButtion(nullptr, std::string(AdNames::VIDEO_CASH_TASK),
                                           [this](bool watched) { onAdPlayed(watched); }));
    btnVideo->AutoRefresh();
    if (uikit::UiObject* hb = GetChild("hb"))
        hb->setVisible(!GameCtrl::isOverSeaVersion);
    if (uikit::UiObject* close = GetChild("btnClose"))
        close->onClick([this] { Close(); });
    if (auto* list = dynamic_cast<uikit::UiList*>(GetChild("list")))
        list->setItemRenderer([this](int index, uikit::UiObject& item) { renderRow(index, item); });
    // Must come before refreshList, which copies the task infos: amounts refreshed later would not
    // reach the rows.
    PlayerCashTask::inst().RefreshTaskAmount();
    refreshList();
}

void HongbaoTaskWin::refreshList() {
    // rows must be replaced before the count is set, because renderRow looks up its index in rows.
    rows = OrderTasks(PlayerCashTask::inst().taskInfos);
    if (auto* list = dynamic_cast<uikit::UiList*>(GetChild("list")))
        list->setNumItems(static_cast<int>(rows.size()));
}

void HongbaoTaskWin::renderRow(int index, uikit::UiObject& item) {
    if (index < 0 || index >= static_cast<int>(rows.size()))
        return;
    const CashTaskInfo& info = rows[static_cast<size_t>(index)];
    auto* row = item.as<uikit::UiComponent>();
    if (!row)
        return;
    if (uikit::UiObject* id = row->getChild("taskId")) {
        id->setVisible(GameCtrl::isTestEnabled);
        id->setText(std::to_string(info.task.task_id));
    }
    if (uikit::UiObject* desc = row->getChild("desc"))
        desc->setText(info.task.desc().empty() ? info.task.name() : info.task.desc());
    if (uikit::UiObject* reward = row->getChild("reward"))
        reward->setText("+" + HongbaoFormat::UpTo2(info.task.reward_cash) + "元");
    if (auto* prog = dynamic_cast<uikit::UiProgressBar*>(row->getChild("prog"))) {
        // The maximum is at least 1, so a task with amount 0 shows 0 of 1 rather than an empty
        // range. Progress is cut to the target: 7 of 5 shows as 5 of 5.
        prog->setMax(static_cast<float>(std::max(info.task.amount, 1)));
        prog->setValue(static_cast<float>(std::clamp(info.amount, 0, std::max(info.task.amount, 0))));
    }
    const bool done = info.state() == CashTaskState::Done;
    // Page 0 is an unfinished task, 1 a finished one to claim directly, 2 a finished one claimed
    // through a video.
    if (uikit::UiController* state = row->getController("state"))
        state->setSelectedIndex(!done ? 0 : (info.task.ad_get ? 2 : 1));
    // The row objects are reused: each tap reads the row's task when it comes.
    const int taskId = info.task.task_id;
    auto bind = [this, row, taskId](const char* name, void (HongbaoTaskWin::*handler)(const CashTaskInfo&)) {
        uikit::UiObject* button = row->getChild(name);
        if (!button)
            return;
        // Without this, a row drawn again would keep its older listeners, and one tap would also
        // run the handlers of tasks it showed before.
        button->clearClickListeners();
        button->onClick([this, taskId, handler] {
            for (const CashTaskInfo& r : rows)
                if (r.task.task_id == taskId) {
                    // The handler gets a copy because onClickGet calls refreshList, which replaces
                    // rows and would leave a reference into it dangling. The return below matters
                    // for the same reason: the loop must not go on over the replaced vector.
                    const CashTaskInfo copy = r;
                    (this->*handler)(copy);
                    return;
                }
        });
    };
    bind("btnGo", &HongbaoTaskWin::onClickGo);
    bind("btnGet", &HongbaoTaskWin::onClickGet);
    bind("btnGetAd", &HongbaoTaskWin::onClickGetAd);
}

void HongbaoTaskWin::onClickGo(const CashTaskInfo& info) {
    if (hasDispose || isClosing)
        return;
    // The reference stays valid after Close(), since info is the local copy made by the tap
    // listener.
    const std::string& type = info.task.judge_type;
    Close();
    MainUI* main = MainUI::inst();
    MainUI_BtnStartGame* start = main ? main->startGames : nullptr;
    if (type == "sign") {
        new SignWin(); // owned by the open windows' registry
    } else if (type == "stage") {
        if (start && start->btnStart)
            start->btnStart->performClick();
    } else if (type == "stage_endless") {
        // The endless button is pressed only while tries are left today; with none, this window
        // just closes, as it does for a judge_type not listed here.
        if (start && start->btnEndless && PlayerModeEndless::inst().GetTimesLeftToday() > 0)
            start->btnEndless->performClick();
    } else if (type == "stage_tz") {
        new TiaoZhanWin();
    } else if (type == "unlock_trip") {
        new LvChengWin(PlayerCashTask::GetUnlockTripId(info));
    } else if (type == "unlock_ammo") {
        new TanksWin(PlayerPaoDan::inst().GetInfo(PlayerCashTask::GetUnlockAmmoId(info)));
    }
}

void HongbaoTaskWin::onClickGet(const CashTaskInfo& info) {
    if (hasDispose || isClosing)
        return;
    if (info.state() != CashTaskState::Done)
        return;
    HongbaoTaskCashWin::Show(info.task.reward_cash);
    // A refused claim is only logged. The list is rebuilt either way, and OrderTasks leaves out a
    // task that has reached GotReward.
    if (!PlayerCashTask::inst().GetReward(info))
        engine::logf("HongbaoTaskWin: task {} was not claimable", info.task.task_id);
    refreshList();
}

void HongbaoTaskWin::onClickGetAd(const CashTaskInfo& info) {
    if (hasDispose || isClosing)
        return;
    if (btnVideo && btnVideo->isAdPlay)
        return; // one video at a time: it claims the task it was started for
    if (!btnVideo || !btnVideo->isReady()) {
        new TipFloatWin(GameStrings::Get("noAdVideo"), -1.0f);
        return;
    }
    // Stored before the video starts, so the task is already there when onAdPlayed runs.
    pendingAd_ = info;
    btnVideo->onClickMe();
}

void HongbaoTaskWin::onAdPlayed(bool watched) {
    // Taking the task out and clearing it in one step lets a video claim at most once: a repeated
    // callback finds nothing pending. An unwatched video also drops the task, so the player has to
    // tap again.
    std::optional<CashTaskInfo> task = std::exchange(pendingAd_, std::nullopt);
    if (hasDispose || !task)
        return;
    if (!watched) {
        new TipFloatWin(GameStrings::Get("noAdVideo"), -1.0f);
        return;
    }
    onClickGet(*task);
}

} // namespace Tankorb

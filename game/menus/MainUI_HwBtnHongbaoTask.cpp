/*
 * A one-second loop shows or hides the button by asking Wanted(), which reads the balance and the
 * task list afresh each time, so a claimed task needs no event to reach it.
 */
#include "game/menus/MainUI_HwBtnHongbaoTask.h"

#include "game/cash/HongbaoTaskWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/cash/PlayerCashTask.h"
#include "game/core/GameCtrl.h"
#include "uikit/UiObject.h"

#include <algorithm>

namespace Tankorb {

MainUI_HwBtnHongbaoTask::MainUI_HwBtnHongbaoTask(uikit::UiObject* obj_) : BaseComponent(obj_) {
    if (obj)
        obj->onClick([this] {
            if (!hasDispose)
                new HongbaoTaskWin(); // owned by the open windows' registry
        });
    doLoopBegin(1.0f, [this] { Refresh(); });
}

bool MainUI_HwBtnHongbaoTask::Wanted() {
    if (!GameCtrl::isOverSeaVersion || !PlayerCashPoint::inst().canGetCash(0.0f))
        return false;
    const auto& tasks = PlayerCashTask::inst().taskInfos;
    // One unclaimed task among three is enough to show the button; once the last is claimed the
    // next refresh hides it. An empty list gives false.
    return std::any_of(tasks.begin(), tasks.end(),
                       [](const CashTaskInfo& t) { return t.state() != CashTaskState::GotReward; });
}

void MainUI_HwBtnHongbaoTask::Refresh() {
    if (!hasDispose)
        SetVisible(Wanted());
}

} // namespace Tankorb

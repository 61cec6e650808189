/*
 * Decides every second whether the claim button and its sibling bubble show, and opens the task
 * list on a tap. Refresh applies the answer of the static Wanted to both objects and loads the
 * effect on the first look that shows the button.
 */
#include "game/menus/MainUI_BtnLingHongbao.h"

#include "game/cash/HongbaoEffects.h"
#include "game/cash/HongbaoTaskWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/cash/PlayerCashTask.h"
#include "game/core/GameCtrl.h"
#include "uikit/UiObject.h"

#include <algorithm>

namespace Tankorb {

MainUI_BtnLingHongbao::MainUI_BtnLingHongbao(uikit::UiObject* obj_, uikit::UiObject* tip_)
    : BaseComponent(obj_), tip(tip_) {
    effects = AddComp(new HongbaoEffects("MainUI_BtnLingHongbao_effect"));
    if (obj)
        obj->onClick([this] { onClick(); });
    doLoopBegin(1.0f, [this] { Refresh(); });
}

bool MainUI_BtnLingHongbao::Wanted() {
    if (GameCtrl::isOverSeaVersion || !PlayerCashPoint::inst().canGetCash(0.0f))
        return false;
    const auto& tasks = PlayerCashTask::inst().taskInfos;
    // Unfinished tasks count as well as finished ones still to be claimed; an empty task list
    // hides the button.
    return std::any_of(tasks.begin(), tasks.end(),
                       [](const CashTaskInfo& t) { return t.state() != CashTaskState::GotReward; });
}

void MainUI_BtnLingHongbao::Refresh() {
    if (hasDispose)
        return;
    const bool show = Wanted();
    SetVisible(show);
    if (tip)
        tip->setVisible(show);
    // The flag is set before the load, so hiding and showing the button again does not load the
    // effect twice.
    if (show && !effectLoaded_) {
        effectLoaded_ = true;
        effects->Load(GetChild("effect"), std::string(EFFECT));
    }
}

void MainUI_BtnLingHongbao::onClick() {
    if (!hasDispose)
        new HongbaoTaskWin(); // owned by the open windows' registry
}

} // namespace Tankorb

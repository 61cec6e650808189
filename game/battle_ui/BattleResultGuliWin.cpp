/*
 * Shows a short praise window whose grade depends on the shells left, then hands control on to the
 * callback. onUIComplete picks the grade, books it and starts a one-shot timer, and onStayOver
 * closes the window and continues the flow.
 */
#include "game/battle_ui/BattleResultGuliWin.h"

#include "engine/core/Log.h"
#include "game/battle/BattleCtrl.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "game/player/PlayerLabTask.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"

#include <exception>
#include <utility>

namespace Tankorb {

// With 5 shells, 4 left gives page 0, 3 left page 1 and 2 left page 2. With 3 shells and 1 left,
// the first test wins over total == left + 2 and gives page 3.
BattleResultGuliWin::Grade BattleResultGuliWin::GradeOf(int total, int left) {
    // The first rule that holds decides: one shell left beats "all but one used".
    if (left == 1)
        return {3, PlayerLabTask::GULI_EXCELLENT};
    if (left == 0)
        return {4, PlayerLabTask::GULI_GOOD};
    if (total == left + 2)
        return {1, PlayerLabTask::GULI_SKILLED};
    if (total == left + 1)
        return {0, PlayerLabTask::GULI_PERFECT};
    return {2, PlayerLabTask::GULI_WONDERFUL};
}

BattleResultGuliWin::BattleResultGuliWin(Callback onClose) : callbackOnClose(std::move(onClose)) {
    createUI(
        "Tankorb", "BattleResultGuliWinUI", [this] { onUIComplete(); }, false, true, true);
}

void BattleResultGuliWin::onUIComplete() {
    GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_FIGHTING));
    // Without a battle there is nothing to grade: the page stays as it was and no counter moves,
    // but the timer below still runs so that the callback is reached.
    if (const BattleCtrl* ctrl = BattleCtrl::inst()) {
        const Grade grade = GradeOf(ctrl->ammoTotal(), ctrl->ammoCount());
        if (uikit::UiController* show = comp ? comp->getController("show") : nullptr)
            show->setSelectedIndex(grade.show);
        PlayerLabTask::AddAmount(grade.labTask, 1);
    }
    doOnce(STAY_SECONDS, [this] { onStayOver(); });
}

void BattleResultGuliWin::onStayOver() {
    // Taken out of the member first, so that nothing after Close depends on this window.
    const Callback onClose = std::move(callbackOnClose);
    callbackOnClose = nullptr;
    Close();
    if (!onClose)
        return;
    try {
        onClose();
    } catch (const std::exception& e) {
        // The battle scene was left while the window stood: what came next is gone with it.
        engine::log("提前退出场景。");
        engine::logf("BattleResultGuliWin: {}", e.what());
    } catch (...) {
        engine::log("提前退出场景。");
    }
}

} // namespace Tankorb

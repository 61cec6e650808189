/*
 * Fills two static hooks with functions that open cash windows, so the models need not include
 * them. Installing again simply replaces the hooks, which capture nothing.
 */
#include "game/cash/HongbaoWindows.h"

#include "game/cash/HongbaoInitWin.h"
#include "game/cash/HongbaoLabTaskWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/player/PlayerLabTask.h"

#include <utility>

namespace Tankorb {

void HongbaoWindows::Install() {
    PlayerCashPoint::showInitWin = [](PlayerCashPoint::InitCallback callback) {
        HongbaoInitWin::Show(std::move(callback)); // owned by the open windows' registry
    };
    PlayerLabTask::openLabTaskCashWindow = [](int cashPoint) { new HongbaoLabTaskWin(cashPoint); };
}

} // namespace Tankorb

/*
 * Chooses which window shows a cleared endless chapter's packet. The callback is moved into
 * whichever one is built, so only that window can call it.
 */
#include "game/cash/HongbaoStageEndlessWin.h"

#include "game/cash/HongbaoStageEndlessWin2.h"
#include "game/cash/HwHongbaoStageEndlessWin.h"
#include "game/core/GameCtrl.h"

#include <utility>

namespace Tankorb {

BaseWindow* HongbaoStageEndlessWin::Show(float cash, HongbaoCashOpenedWin::CloseCallback callback) {
    if (GameCtrl::isOverSeaVersion)
        return new HwHongbaoStageEndlessWin(cash, std::move(callback));
    return new HongbaoStageEndlessWin2(cash, std::move(callback));
}

} // namespace Tankorb

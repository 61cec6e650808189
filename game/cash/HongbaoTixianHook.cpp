/*
 * Forwards a request for a withdrawal window to the installed hook and tells the caller whether
 * there was one. On false the caller has to carry on by itself, since nothing will report back.
 */
#include "game/cash/HongbaoTixianHook.h"

#include "engine/core/Log.h"

#include <utility>

namespace Tankorb {

bool HongbaoTixianHook::ShowTixianWin(std::function<void(bool)> onClose) {
    if (!showTixianWin) {
        engine::log("HongbaoTixianHook: no withdrawal window in this build");
        return false;
    }
    showTixianWin(std::move(onClose));
    return true;
}

bool HongbaoTixianHook::ShowHwTixianWin() {
    if (!showHwTixianWin) {
        engine::log("HongbaoTixianHook: no overseas balance window in this build");
        return false;
    }
    showHwTixianWin();
    return true;
}

} // namespace Tankorb

/*
 * Creates the withdrawal window and installs a hook that does the same. The hook drops the
 * returned pointer, as its callers only wait for the callback.
 */
#include "game/cash/HongbaoTixianWin.h"

#include "game/cash/HongbaoData.h"
#include "game/cash/HongbaoTixian2Win.h"

#include <utility>

namespace Tankorb {

HongbaoTixian2Win* HongbaoTixianWin::Show(std::function<void(bool)> callbackOnClose) {
    return new HongbaoTixian2Win(std::move(callbackOnClose));
}

void HongbaoTixianWin::InstallShowHook() {
    HongbaoData::showTixianWin = [](std::function<void(bool)> callbackOnClose) {
        (void)Show(std::move(callbackOnClose));
    };
}

} // namespace Tankorb

// The entry point of the withdrawal: every button that leads to a withdrawal calls Show, which
// opens the withdrawal window (HongbaoTixian2Win). InstallShowHook() makes
// HongbaoData::showTixianWin open it too, for screens that do not include the window's header.
#pragma once

#include <functional>

namespace Tankorb {

class HongbaoTixian2Win;

class HongbaoTixianWin {
public:
    HongbaoTixianWin() = delete;

    // Opens the withdrawal window; `callbackOnClose` (may be empty) runs with true when the
    // player closes it. The window belongs to the open windows' registry.
    static HongbaoTixian2Win* Show(std::function<void(bool)> callbackOnClose);
    // Sets HongbaoData::showTixianWin to Show (start-up; again after a reset).
    static void InstallShowHook();
};

} // namespace Tankorb

// Where the red-packet windows and the main screen's cash buttons open the withdrawal windows:
// the withdrawal windows install their Show operations here at start-up. While a hook is empty
// its button opens nothing (and an opened packet that hands over to the withdrawal reports
// true to its occasion instead, so that the occasion goes on).
#pragma once

#include <functional>

namespace Tankorb {

class HongbaoTixianHook {
public:
    HongbaoTixianHook() = delete;

    // HongbaoTixianWin::Show: the withdrawal window, which reports to `onClose` when it closes.
    static inline std::function<void(std::function<void(bool)> onClose)> showTixianWin;
    // HwHongbao_TixianWin: the overseas balance window.
    static inline std::function<void()> showHwTixianWin;

    // Opens the withdrawal window; false (nothing opened, `onClose` not called) without a hook.
    static bool ShowTixianWin(std::function<void(bool)> onClose);
    // Opens the overseas balance window; false without a hook.
    static bool ShowHwTixianWin();
};

} // namespace Tankorb

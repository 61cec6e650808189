// The packet of a cleared normal level (a draw of the normal-mode source), opened after the video
// "js_new"; opening credits the normal-mode source.
#pragma once

#include "game/cash/HongbaoCashWin.h"

namespace Tankorb {

class HongbaoStageNormalWin final : public HongbaoCashWin {
public:
    // Opens the packet of `cash` yuan (the overseas twin on the overseas edition); `onClose` gets
    // whether it was opened.
    static BaseWindow* Show(float cash, CloseCallback onClose);

    HongbaoStageNormalWin(float cash, CloseCallback onClose);
};

} // namespace Tankorb

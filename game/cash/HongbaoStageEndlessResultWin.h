// The packet of a new endless record (a draw of the endless-record source), opened after the video
// "award_video"; opening credits the endless-record source.
#pragma once

#include "game/cash/HongbaoCashWin.h"

namespace Tankorb {

class HongbaoStageEndlessResultWin final : public HongbaoCashWin {
public:
    // Opens the packet of `cash` yuan (the overseas twin on the overseas edition); `onClose` gets
    // whether it was opened.
    static BaseWindow* Show(float cash, CloseCallback onClose);

    HongbaoStageEndlessResultWin(float cash, CloseCallback onClose);
};

} // namespace Tankorb

// The window in front of the challenge mode: the day's best score out of 20, the runs left and
// the pause after the last start; starts a run with its button, or through a video that skips
// the pause.
#pragma once

#include "game/ui/BaseWindow.h"

namespace Tankorb {

class TiaoZhanWin : public BaseWindow {
public:
    TiaoZhanWin();
};

} // namespace Tankorb

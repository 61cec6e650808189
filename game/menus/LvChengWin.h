// The fortress window: a carousel of the fortresses, how far each locked one is from unlocking,
// the fortress in use, a video that lends a locked one for a battle, and the random switch.
// `targetId` > 0 is shown first.
#pragma once

#include "game/ui/BaseWindow.h"

namespace Tankorb {

class LvChengWin : public BaseWindow {
public:
    explicit LvChengWin(int targetId = 0);

    int targetId = 0;
};

} // namespace Tankorb

// The tanks window: a tab of tanks and a tab of shell kinds, each a carousel of the entries with
// the one in the middle shown in full (name, power or description, what it takes to unlock) and
// its buttons (use, unlock, try through a video). Opened on the shell tab with a kind centred
// when `info` is given (the new-shell window does this), otherwise on the last tab chosen.
#pragma once

#include "game/player/PlayerPaoDan.h"
#include "game/ui/BaseWindow.h"

namespace Tankorb {

class TanksWin : public BaseWindow {
public:
    explicit TanksWin(const PlayerPaoDan::Info* info = nullptr);

    const PlayerPaoDan::Info* info = nullptr;
};

} // namespace Tankorb

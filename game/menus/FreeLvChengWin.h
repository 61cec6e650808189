// The offer, before a normal battle, to fight in the locked fortress `id` through a rewarded
// video. Every close runs `callback` first (the battle starts from it).
#pragma once

#include "game/ui/BaseWindow.h"

namespace Tankorb {

class FreeLvChengWin : public BaseWindow {
public:
    FreeLvChengWin(int id, Callback callback);

    int id = 0;
    Callback callback;
};

} // namespace Tankorb

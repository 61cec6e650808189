// The overseas newcomer packet (1.08): no video, opens by itself after 2 s, credits nothing (the
// newcomer check has set the cash).
#pragma once

#include "game/cash/HwHongbao_CollectWin.h"

namespace Tankorb {

class HwHongbaoInitWin final : public HwHongbao_CollectWin {
public:
    explicit HwHongbaoInitWin(CloseCallback callback);
};

} // namespace Tankorb

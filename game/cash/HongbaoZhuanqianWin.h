// The page of how to earn money ("HongbaoZhuanqianWinUI", top-most layer, modal, no animations):
// two pictures of the ways to earn with their effects "HB_zhuanqian1" in "effect1" and
// "HB_zhuanqian2" in "effect2".
#pragma once

#include "game/ui/BaseWindow.h"

namespace Tankorb {

class HongbaoEffects;

class HongbaoZhuanqianWin : public BaseWindow {
public:
    HongbaoZhuanqianWin();

    HongbaoEffects* effects = nullptr;

private:
    void onUIComplete();
};

} // namespace Tankorb

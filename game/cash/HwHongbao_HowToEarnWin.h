// The overseas page of how to earn ("HwHongbaoHowToEarnWinUI", top-most layer, modal, no
// animations): the effect "HB_zhuanqian_hw" plays in "effect1" and "effect2", and the two ways to
// earn are pointed at in turn, forever: phase 1 plays the body's transition "kuang1_1" (the first
// way lit) with "kuang2_2" (the second at rest) and waits for the first to end; phase 2 plays
// "kuang1_2" with "kuang2_1" and waits for the second; each end switches to the other phase.
#pragma once

#include "game/core/AssetNames.h"
#include "game/ui/BaseWindow.h"

namespace Tankorb {

class HongbaoEffects;

class HwHongbao_HowToEarnWin : public BaseWindow {
public:
    static constexpr std::string_view EFFECT = AssetNames::EFFECT_HB_ZHUANQIAN_OVERSEAS;

    HwHongbao_HowToEarnWin();

    // 1 or 2 while the page is up, 0 before.
    int phase = 0;
    // Phases begun so far.
    int phasesRun = 0;
    HongbaoEffects* effects = nullptr;

private:
    void onUIComplete();
    void playPhase(int which);
};

} // namespace Tankorb

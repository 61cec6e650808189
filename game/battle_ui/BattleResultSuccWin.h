// The success window of a normal level: the level counts as passed (finishChapter + 1,
// BattleCtrl::modePassed), the tank's award_Vectory is granted at once, a rewarded video triples
// it, and the congratulation window leads back to the main scene. A fortress that is now due to
// be announced opens NewLvChengWin over it. `skipPlaqueAD`: the cash window shown just before
// asked that the interstitial is created but not shown.
#pragma once

#include "game/battle_ui/BattleResultWin.h"
#include "game/player/LargeNum.h"

#include <cstdint>

namespace Tankorb {

class AD_VideoButtion;

class BattleResultSuccWin : public BattleResultWin {
public:
    // What the video multiplies the award by.
    static constexpr unsigned VIDEO_RATE = 3;

    explicit BattleResultSuccWin(bool skipPlaqueAD);

    bool skipPlaqueAD = false;
    unsigned awardDiamonds = 0;
    // The player's diamonds before the award: the congratulation window counts up from here.
    LargeNum diamonCount;
    // The level that was won (the one before finishChapter was counted up).
    int levelId = 0;
    AD_VideoButtion* btnPlay = nullptr;

private:
    void onUIComplete();
    void onClickGet();
    void onAdPlayed(bool watched);
    // "state" 1 and the congratulation window for `amount`; back to the main scene after it.
    void showCongratulation(uint64_t amount);
};

} // namespace Tankorb

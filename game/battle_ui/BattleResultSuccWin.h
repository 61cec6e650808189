// The success window of a normal level: the level counts as passed (finishChapter + 1,
// BattleCtrl::modePassed), the tank's award_Vectory is granted at once, a rewarded video triples
// it, and the congratulation window leads back to the main scene. A fortress that is now due to
// be announced opens NewLvChengWin over it. `skipPlaqueAD`: the cash window shown just before
// asked that the interstitial is created but not shown.
#pragma once

#include "game/ui/BaseWindow.h"

namespace Tankorb {

class BattleResultSuccWin : public BaseWindow {
public:
    explicit BattleResultSuccWin(bool skipPlaqueAD);

    bool skipPlaqueAD = false;
    unsigned awardDiamonds = 0;
};

} // namespace Tankorb

// The result of an endless run of `chapterScore` cleared chapters: records the run, grants its
// reward (none up to four chapters: the window leads straight back), a rewarded video doubles
// it, and the congratulation window leads back to the main scene.
#pragma once

#include "game/ui/BaseWindow.h"

namespace Tankorb {

class BattleResultModeEndlessWin : public BaseWindow {
public:
    BattleResultModeEndlessWin(int chapterScore, bool isNewScore, bool skipPlaqueAD);

    // The diamonds of a run of `chapterScore` chapters with the tank award `tankAward` (and, with
    // a new best, the endless table's award_diamond for that score).
    [[nodiscard]] static unsigned AwardOf(int chapterScore, bool isNewScore, int tankAward);

    int chapterScore = 0;
    bool isNewScore = false;
    bool skipPlaqueAD = false;
    unsigned awardDiamonds = 0;
};

} // namespace Tankorb

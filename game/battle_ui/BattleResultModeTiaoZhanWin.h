// The result of a challenge run of `chapterScore` cleared chapters (20: finished): records the
// run, grants its reward, a rewarded video doubles it, and the diamonds fly into the currency
// bar before the way back to the main scene.
#pragma once

#include "game/ui/BaseWindow.h"

#include <cstdint>

namespace Tankorb {

class BattleResultModeTiaoZhanWin : public BaseWindow {
public:
    explicit BattleResultModeTiaoZhanWin(int chapterScore);

    // The diamonds of a run of `chapterScore` chapters with the tank award `tankAward`.
    [[nodiscard]] static uint64_t AwardOf(int chapterScore, int tankAward);

    int chapterScore = 0;
    uint64_t awardDiamonds = 0;
};

} // namespace Tankorb

// The result of an endless run of `chapterScore` cleared chapters: records the run, grants its
// reward (none up to four chapters: the window leads straight back), a rewarded video doubles
// it, and the congratulation window leads back to the main scene.
#pragma once

#include "game/battle_ui/BattleResultWin.h"

#include <cstdint>

namespace Tankorb {

class AD_VideoButtion;

class BattleResultModeEndlessWin : public BattleResultWin {
public:
    // Runs of up to this many chapters earn nothing.
    static constexpr int SCORE_NO_AWARD = 4;
    // Every full group of this many chapters earns half the tank award.
    static constexpr int CHAPTERS_PER_AWARD = 5;

    BattleResultModeEndlessWin(int chapterScore, bool isNewScore, bool skipPlaqueAD);

    // The diamonds of a run of `chapterScore` chapters with the tank award `tankAward` (and, with
    // a new best, the endless table's award_diamond for that score).
    [[nodiscard]] static unsigned AwardOf(int chapterScore, bool isNewScore, int tankAward);
    // The part of the award that the tank in use adds over tank 1's award `baseAward`.
    [[nodiscard]] static int64_t TankBonusOf(int chapterScore, int tankAward, int baseAward);

    int chapterScore = 0;
    bool isNewScore = false;
    bool skipPlaqueAD = false;
    unsigned awardDiamonds = 0;
    AD_VideoButtion* btnPlay = nullptr;

private:
    void onUIComplete();
    void onClickGet();
    void onAdPlayed(bool watched);
    // "state" 1, then the congratulation window for `amount` (back to the main scene after it),
    // or the main scene at once when there is nothing to show.
    void showCongratulation(uint64_t amount);
};

} // namespace Tankorb

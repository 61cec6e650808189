/*
 * Settles an endless run: it records the score, works out the diamonds and pays them while the
 * window is being built. The buttons then only choose how to leave, and a watched video pays the
 * same amount again. StartOnce in the base class lets just one of back, get and video take effect,
 * and the get and video paths both end in showCongratulation.
 */
#include "game/battle_ui/BattleResultModeEndlessWin.h"

#include "game/ads/AD_VideoButtion.h"
#include "game/ads/AdNames.h"
#include "game/battle_ui/CongratulationWin.h"
#include "game/config/DataConfig.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerModeEndless.h"
#include "uikit/UiObject.h"

#include <algorithm>
#include <string>

namespace Tankorb {

unsigned BattleResultModeEndlessWin::AwardOf(int chapterScore, bool isNewScore, int tankAward) {
    if (chapterScore <= SCORE_NO_AWARD)
        return 0;
    // Half the tank award per full group of chapters, the half cut off.
    const int64_t groups = chapterScore / CHAPTERS_PER_AWARD;
    int64_t award = groups * std::max(tankAward, 0) / 2;
    if (isNewScore)
        if (const DOEndless* step = DataConfig::GetEndless(chapterScore))
            award += step->award_diamond;
    return static_cast<unsigned>(award);
}

int64_t BattleResultModeEndlessWin::TankBonusOf(int chapterScore, int tankAward, int baseAward) {
    // The product is formed before the halving, so only the final result is cut: 15 chapters with
    // awards 7 and 4 give 3 * 3 / 2 = 4.
    if (chapterScore <= SCORE_NO_AWARD)
        return 0;
    // truncate(groups x 0.5 x difference): toward zero also for a negative difference.
    return static_cast<int64_t>(chapterScore / CHAPTERS_PER_AWARD) * (tankAward - baseAward) / 2;
}

BattleResultModeEndlessWin::BattleResultModeEndlessWin(int chapterScore, bool isNewScore, bool skipPlaqueAD)
    : chapterScore(chapterScore), isNewScore(isNewScore), skipPlaqueAD(skipPlaqueAD) {
    // When onUIComplete leaves early no native ad has been added, and ShowYuanSheng then does
    // nothing.
    createUI(
        "Tankorb", "BattleResultModeEndlessWinUI", [this] { onUIComplete(); }, true, true, true,
        [this] { ShowYuanSheng(); });
}

void BattleResultModeEndlessWin::onUIComplete() {
    PlayerModeEndless::inst().DoModeEnd(chapterScore);
    SetText("score", std::to_string(chapterScore));
    if (uikit::UiObject* tip = GetChild("newScoreTip"))
        tip->setVisible(isNewScore);
    SetController("state", 0);
    SetController("awardType", chapterScore > SCORE_NO_AWARD ? 1 : 0);
    SetController("ad", 0);
    uikit::UiObject* diam = GetChild("diam");
    if (diam)
        diam->setVisible(false);
    OnClick("btnBack", [this] {
        if (StartOnce())
            BackToMainScene();
    });
    OnClick("btnGet", [this] { onClickGet(); });

    if (chapterScore <= SCORE_NO_AWARD) {
        // Set by hand because this exit bypasses StartOnce; the handlers bound above would
        // otherwise still be able to start.
        started = true;
        BackToMainScene();
        return;
    }

    const int tankAward = TankAwardInUse();
    awardDiamonds = AwardOf(chapterScore, isNewScore, tankAward);
    SetText("btnGet", TimesText(awardDiamonds));
    SetText("btnGet/add", TankBonusText(TankBonusOf(chapterScore, tankAward, TankAward(1))));

    btnPlay = AddComp(new AD_VideoButtion(
        GetChild("btnPlay"), std::string(AdNames::VIDEO_ENDLESS_DOUBLE),
        [this](bool watched) { onAdPlayed(watched); },
        [this](bool ready) { SetController("ad", ready ? 1 : 0); }));
    btnPlay->SetTitle(TimesText(uint64_t{2} * awardDiamonds));
    btnPlay->AutoRefresh();

    // Paid before any button is tapped, so the single award is kept however the window is left.
    PlayerData::me().AddDiamond(awardDiamonds);
    SetTextCentred("diam", TimesText(awardDiamonds));
    if (diam)
        diam->setVisible(true);

    AddYuanSheng();
    AddPlaque(AdNames::PLAQUE_ENDLESS_RESULT, !skipPlaqueAD);
}

void BattleResultModeEndlessWin::onClickGet() {
    if (!StartOnce())
        return;
    CloseAds();
    showCongratulation(awardDiamonds);
}

void BattleResultModeEndlessWin::onAdPlayed(bool watched) {
    // The order of the tests matters: an unwatched video must not use up StartOnce, or the other
    // buttons would go dead.
    if (!watched || !StartOnce())
        return;
    CloseAds();
    showCongratulation(uint64_t{2} * awardDiamonds);
    // Only the second half is added here. With an award of 6, the window shows 12, of which 6 were
    // already paid in onUIComplete.
    if (awardDiamonds > 0)
        PlayerData::me().AddDiamond(awardDiamonds);
}

void BattleResultModeEndlessWin::showCongratulation(uint64_t amount) {
    SetController("state", 1);
    if (amount == 0) {
        // A tank award too small to pay anything for this run: nothing to show, and no way
        // left on this window but back.
        BackToMainScene();
        return;
    }
    auto back = BackToMainSceneLater();
    new CongratulationWin(CongratulationItemType::DIAMOND, amount,
                          [back](CongratulationItemType, uint64_t) { back(); });
}

} // namespace Tankorb

/*
 * Books a won level and pays its diamonds as soon as the window is built, then lets the player
 * collect or multiply them by video. onUIComplete does all the bookkeeping; onClickGet and
 * onAdPlayed compete through StartOnce and both end in the congratulation window, whose callback
 * leads back to the main scene.
 */
#include "game/battle_ui/BattleResultSuccWin.h"

#include "game/ads/ADUtils.h"
#include "game/ads/AD_VideoButtion.h"
#include "game/ads/AdNames.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle_ui/CongratulationWin.h"
#include "game/menus/MainUI_FreeTrial.h"
#include "game/menus/NewLvChengWin.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLvCheng.h"
#include "uikit/UiComponent.h"
#include "uikit/UiObject.h"

#include <string>

namespace Tankorb {

BattleResultSuccWin::BattleResultSuccWin(bool skipPlaqueAD) : skipPlaqueAD(skipPlaqueAD) {
    // The level just won: finishChapter counts it up when the window is built.
    levelId = PlayerData::me().finishChapter + 1;
    createUI(
        "Tankorb", "BattleResultSuccWinUI", [this] { onUIComplete(); }, true, true, true,
        [this] { ShowYuanSheng(); });
}

void BattleResultSuccWin::onUIComplete() {
    PlayerData& player = PlayerData::me();
    // Building the window is what counts the level, so it must be built just once per win.
    player.finishChapter += 1;
    BattleCtrl::modePassed = true;

    SetController("state", 0);
    const int award = TankAwardInUse();
    awardDiamonds = static_cast<unsigned>(award);
    SetText("btnGet", TimesText(awardDiamonds));
    // The part owed to the tank in use: an award of 12 against 10 for tank 1 shows a bonus of 2.
    // It is widened first so that the subtraction cannot overflow an int.
    SetText("btnGet/add", TankBonusText(static_cast<int64_t>(award) - TankAward(1)));
    OnClick("btnGet", [this] { onClickGet(); });

    SetController("ad", 0);
    btnPlay = AddComp(new AD_VideoButtion(
        GetChild("btnPlay"), std::string(AdNames::VIDEO_BATTLE_SUCC),
        [this](bool watched) { onAdPlayed(watched); },
        [this](bool ready) { SetController("ad", ready ? 1 : 0); }));
    btnPlay->SetTitle(TimesText(uint64_t{VIDEO_RATE} * awardDiamonds));
    btnPlay->AutoRefresh();

    SetTextCentred("diam", TimesText(awardDiamonds));

    // Must come before AddDiamond, or the count would start from a balance that already holds the
    // award.
    diamonCount.Set(player.diamond);
    player.AddDiamond(awardDiamonds);

    AddYuanSheng();
    if (ADUtils::IsAdBeOpenInLevel(AdNames::PLAQUE_LEVEL_WIN, levelId))
        AddPlaque(AdNames::PLAQUE_LEVEL_WIN, !skipPlaqueAD);

    MainUI_FreeTrial::needCheckFreeLvCheng = true;
    PlayerLvCheng& lvCheng = PlayerLvCheng::inst();
    if (PlayerLvCheng::Info* unlocked = lvCheng.GetTipUnlock()) {
        // The id is copied so that the call to DoGiveTip does not depend on the pointer after the
        // window has been created.
        const int id = unlocked->id;
        new NewLvChengWin(*unlocked);
        lvCheng.DoGiveTip(id);
    }
}

void BattleResultSuccWin::onClickGet() {
    if (!StartOnce())
        return;
    CloseAds();
    showCongratulation(awardDiamonds);
}

void BattleResultSuccWin::onAdPlayed(bool watched) {
    if (!watched || !StartOnce())
        return;
    CloseAds();
    showCongratulation(uint64_t{VIDEO_RATE} * awardDiamonds);
    // One share was paid in onUIComplete, so only the rest is added: with an award of 10 the
    // window shows 30 and 20 are paid here. The 64-bit factor keeps the product from wrapping.
    PlayerData::me().AddDiamond(uint64_t{VIDEO_RATE - 1} * awardDiamonds);
}

void BattleResultSuccWin::showCongratulation(uint64_t amount) {
    SetController("state", 1);
    auto back = BackToMainSceneLater();
    new CongratulationWin(CongratulationItemType::DIAMOND, amount, diamonCount,
                          [back](CongratulationItemType, uint64_t) { back(); });
}

} // namespace Tankorb

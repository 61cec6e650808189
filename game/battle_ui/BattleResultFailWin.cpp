/*
 * Handles a lost battle: once its UI is built, it reports the defeat, plays the sound, wires the
 * back button and adds the advertising parts. The result is reported only while a battle
 * controller exists, since the figures come from it.
 */
#include "game/battle_ui/BattleResultFailWin.h"

#include "game/ads/ADUtils.h"
#include "game/ads/AdNames.h"
#include "game/analytics/GameTJ.h"
#include "game/battle/BattleCtrl.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "game/menus/MainUI_FreeTrial.h"
#include "game/player/PlayerData.h"

namespace Tankorb {

BattleResultFailWin::BattleResultFailWin() {
    createUI(
        "Tankorb", "BattleResultFailWinUI", [this] { onUIComplete(); }, true, true, true,
        [this] { ShowYuanSheng(); });
}

void BattleResultFailWin::onUIComplete() {
    const BattleCtrl* ctrl = BattleCtrl::inst();
    if (ctrl)
        GameTJ::Chapter_Finish(ctrl->chapterId(), false, ctrl->useSkillCount(), ctrl->reliveCount());
    GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_DEFEAT));

    OnClick("btnBack", [this] {
        if (StartOnce())
            BackToMainScene();
    });

    AddYuanSheng();
    // Without a controller the level is taken as one past finishChapter, so 12 gives 13; it
    // decides whether the level-fail ad is added.
    const int levelId = ctrl ? ctrl->levelId() : PlayerData::me().finishChapter + 1;
    if (ADUtils::IsAdBeOpenInLevel(AdNames::PLAQUE_LEVEL_FAIL, levelId))
        AddPlaque(AdNames::PLAQUE_LEVEL_FAIL, true);

    MainUI_FreeTrial::needCheckFreeAmmo = true;
}

} // namespace Tankorb

/*
 * Decides once, on construction, whether the endless run can still pay cash, and if so rewrites
 * the hint about the chapters still needed whenever the panel asks.
 */
#include "game/battle_ui/BattleUI_ChapterHongbao.h"

#include "game/cash/PlayerCashPoint.h"
#include "game/core/GameCtrl.h"
#include "game/i18n/GameStrings.h"
#include "game/player/PlayerModeEndless.h"
#include "uikit/UiObject.h"

#include <algorithm>
#include <fmt/format.h>

namespace Tankorb {

BattleUI_ChapterHongbao::BattleUI_ChapterHongbao(uikit::UiObject* obj) : BaseComponent(obj) {
    if (uikit::UiObject* btn = GetChild("btnTixianHw"))
        btn->setVisible(GameCtrl::isOverSeaVersion);
    if (uikit::UiObject* btn = GetChild("btnTixian"))
        btn->setVisible(!GameCtrl::isOverSeaVersion);
    // The switch is tested first, so the cash point instance is not touched while the layer is
    // off.
    canGetCash = PlayerCashPoint::isEnabled && PlayerCashPoint::inst().cashOfEndlessMode.haveNext();
    SetVisible(canGetCash);
}

std::string BattleUI_ChapterHongbao::TipText(int currChapterIndex, bool isNewScore, int bestScore) {
    if (currChapterIndex > 2 && isNewScore)
        return GameStrings::Get("fmtTipNoChapterNeeded");
    // The target is one past the best score, but at least 3. Best 0 at index 0 leaves 3 to clear;
    // best 5 at index 4 leaves 2.
    const int needed = std::max(bestScore + 1, 3) - currChapterIndex;
    return fmt::format(fmt::runtime(GameStrings::Get("fmtTipChapterNeeded")), needed);
}

void BattleUI_ChapterHongbao::refresh(int currChapterIndex, bool isNewScore) {
    if (!canGetCash)
        return;
    if (uikit::UiObject* tip = GetChild("tip"))
        tip->setText(TipText(currChapterIndex, isNewScore, PlayerModeEndless::inst().chapterScore()));
}

} // namespace Tankorb

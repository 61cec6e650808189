#include "game/player/PlayerInfos.h"

#include "game/events/GameEvents.h"
#include "game/menus/MainUI_TipLevel.h"
#include "game/menus/NewAmmoWin.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerGoldDiam.h"
#include "game/player/PlayerPaoDan.h"
#include "uikit/UiObject.h"
#include "uikit/UiProgressBar.h"

#include <string>

namespace Tankorb {

PlayerInfos::PlayerInfos(uikit::UiObject* obj_) : BaseComponent(obj_) {
    tipLevel = AddComp(new MainUI_TipLevel(GetChild("level/tip")));
    goldDiam = AddComp(new PlayerGoldDiam(GetChild("gold_diam"), true));
    SetPlayerInfos();
    AddEventListener(GameEvents::PLAYER_INFO_UPDATED, EventListener::Of<&PlayerInfos::SetPlayerInfos>(this));
}

void PlayerInfos::SetPlayerInfos() {
    if (hasDispose)
        return;
    const PlayerData& player = PlayerData::me();
    if (goldDiam)
        goldDiam->SetPlayerInfos();
    if (uikit::UiObject* txt = GetChild("level/txt"))
        txt->setText(std::to_string(player.level()));
    if (auto* exp = dynamic_cast<uikit::UiProgressBar*>(GetChild("level/exp"))) {
        exp->setMax(static_cast<float>(player.expNextLevel()));
        exp->setValue(static_cast<float>(player.exp));
    }
    checkNewAmmo();
}

bool PlayerInfos::checkNewAmmo() {
    PlayerPaoDan& paoDan = PlayerPaoDan::inst();
    const PlayerPaoDan::Info* info = paoDan.GetTipCanUnlock();
    if (!info)
        return false;
    const PlayerPaoDan::Info offered = *info;
    // Marked before the window opens: a refill while it is up (the window's own diamonds, say)
    // must not offer the same kind again.
    paoDan.DoGiveTip(offered.id);
    new NewAmmoWin(offered); // owned by the open windows' registry
    return true;
}

} // namespace Tankorb

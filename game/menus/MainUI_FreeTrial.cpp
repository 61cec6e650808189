/*
 * Decides whether a trial window comes between the player and the battle. CheckTrial() tries the
 * shell offer, then the fortress offer, and hands the callback to the window that opens or runs it
 * itself. Each check spends its flag before testing anything else, so a refused offer is not tried
 * again until the flag is raised anew.
 */
#include "game/menus/MainUI_FreeTrial.h"

#include "engine/core/StaticState.h"
#include "engine/runtime/Engine.h"
#include "engine/util/Random.h"
#include "game/config/DataConfig.h"
#include "game/core/GameCtrl.h"
#include "game/menus/FreeAmmoWin.h"
#include "game/menus/FreeLvChengWin.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLvCheng.h"
#include "game/player/PlayerPaoDan.h"

#include <utility>
#include <vector>

namespace Tankorb {
namespace {

engine::StaticState::Registrar resetFreeTrial{[] {
    MainUI_FreeTrial::needCheckFreeAmmo = false;
    MainUI_FreeTrial::needCheckFreeLvCheng = false;
}};

// A uniform pick of the list, which must not be empty.
int freeTrialPick(const std::vector<int>& ids) {
    // Three ids give range(0, 3), whose upper end must be exclusive for the index to stay within 0
    // to 2.
    const int n = static_cast<int>(ids.size());
    return ids[static_cast<size_t>(engine::Engine::get().random().range(0, n))];
}

} // namespace

void MainUI_FreeTrial::CheckTrial(Callback callback) {
    if (PlayerData::me().finishChapter > DataConfig::CHAPTER_COUNT_NEW_PLAYER) {
        // The || stops at the first window, so the callback has one holder. When the shell window
        // opens, the fortress flag is not touched and stays for a later check.
        if (CheckFreeAmmo(callback) || CheckFreeLvCheng(callback))
            return;
    }
    // This matters for new players: neither check ran for them, so a flag raised in the first
    // chapters is dropped here.
    needCheckFreeAmmo = false;
    needCheckFreeLvCheng = false;
    if (callback)
        callback();
}

bool MainUI_FreeTrial::CheckFreeAmmo(const Callback& callback) {
    const bool asked = std::exchange(needCheckFreeAmmo, false);
    if (!asked || GameCtrl::isShowingLayerGuide())
        return false;
    // A draw of 0.2 goes on, a draw of 0.5 ends the offer.
    if (engine::Engine::get().random().value() > RATE_FREE_AMMO)
        return false;
    const std::vector<int> locked = PlayerPaoDan::inst().GetAllLocked();
    if (locked.empty())
        return false;
    new FreeAmmoWin(freeTrialPick(locked), callback); // owned by the open windows' registry
    return true;
}

bool MainUI_FreeTrial::CheckFreeLvCheng(const Callback& callback) {
    const bool asked = std::exchange(needCheckFreeLvCheng, false);
    if (!asked || GameCtrl::isShowingLayerGuide())
        return false;
    PlayerLvCheng& lvCheng = PlayerLvCheng::inst();
    if (lvCheng.usingId_AD() > 0)
        return false;
    if (engine::Engine::get().random().value() > RATE_FREE_LVCHENG)
        return false;
    const std::vector<int> locked = lvCheng.GetAllLocked();
    // Keeps freeTrialPick()'s rule that the list is not empty.
    if (locked.empty())
        return false;
    new FreeLvChengWin(freeTrialPick(locked), callback);
    return true;
}

} // namespace Tankorb

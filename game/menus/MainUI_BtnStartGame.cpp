/*
 * Runs the three start buttons: next level, endless mode and challenge. The constructor sets the
 * level and endless titles once, while a one-second loop keeps the challenge title current. Normal
 * and endless starts both end in goBattleScene, which closes the main screen, and share starting_,
 * so only the first tap on either counts. The challenge tap only opens a window and leaves that
 * flag alone.
 */
#include "game/menus/MainUI_BtnStartGame.h"

#include "engine/core/Log.h"
#include "game/battle/BattleCtrl.h"
#include "game/core/GameCtrl.h"
#include "game/events/GameEvents.h"
#include "game/i18n/GameStrings.h"
#include "game/menus/MainUI.h"
#include "game/menus/MainUI_FreeTrial.h"
#include "game/menus/TiaoZhanWin.h"
#include "game/player/PlayerData.h"
#include "game/player/PlayerLvCheng.h"
#include "game/player/PlayerModeEndless.h"
#include "game/player/PlayerModeTiaoZhan.h"
#include "game/util/FuncUtils.h"
#include "uikit/UiObject.h"

#include <fmt/format.h>

namespace Tankorb {
namespace {

// A game string with its placeholders filled; the bare string when it does not format.
template <typename... Args>
std::string startGameText(std::string_view key, Args&&... args) {
    std::string text = GameStrings::Get(key);
    try {
        // The pattern is known only at run time, so a placeholder without a matching argument
        // shows up as an exception here; the catch keeps the button labelled.
        return fmt::format(fmt::runtime(text), std::forward<Args>(args)...);
    } catch (const fmt::format_error& e) {
        engine::logf("{} does not format: {}", key, e.what());
        return text;
    }
}

} // namespace

MainUI_BtnStartGame::MainUI_BtnStartGame(uikit::UiObject* obj_) : BaseComponent(obj_) {
    btnEndless = GetChild("btnEndless");
    btnTZ = GetChild("btnTZ");
    btnStart = GetChild("btnStart");
    if (btnEndless) {
        btnEndless->setText(startGameText("fmtTitleBtnEndless", PlayerModeEndless::inst().chapterScore()));
        // The virtual call is resolved at the tap, when the object is fully built, so a derived
        // group's override runs although the handler is set in this constructor.
        btnEndless->onClick([this] { onClickEndless(); });
    }
    if (btnTZ)
        btnTZ->onClick([this] { onClickTZ(); });
    if (btnStart) {
        btnStart->setText(startGameText("fmtLevelBtnStart", PlayerData::me().finishChapter + 1));
        btnStart->onClick([this] { onClickStart(); });
    }
    doLoopBegin(1.0f, [this] { RefreshTiaoZhan(); });
}

std::string MainUI_BtnStartGame::TiaoZhanTitle(int timesLeft, std::chrono::milliseconds untilReset) {
    if (untilReset.count() > 0) {
        // Part seconds are cut off: 3725900 ms becomes 3725 s and reads "1:02:05", and the last
        // half second reads "0:00:00".
        const auto total = std::chrono::duration_cast<std::chrono::seconds>(untilReset).count();
        return fmt::format("{}:{:02}:{:02}", total / 3600, (total / 60) % 60, total % 60);
    }
    return startGameText("fmtTitleBtnTiaoZhan", timesLeft, PlayerModeTiaoZhan::TIMES_MAX_PER_DAY);
}

void MainUI_BtnStartGame::RefreshTiaoZhan() {
    if (hasDispose || !btnTZ)
        return;
    std::chrono::milliseconds untilReset{0};
    const int timesLeft = PlayerModeTiaoZhan::inst().GetTimesInfo(untilReset);
    // Only the runs left decide whether the button is enabled; a running pause changes the title
    // alone.
    btnTZ->setEnabled(timesLeft > 0);
    btnTZ->setText(TiaoZhanTitle(timesLeft, untilReset));
}

int MainUI_BtnStartGame::PickLvChengId() {
    return PlayerLvCheng::inst().PickBattleId();
}

void MainUI_BtnStartGame::goBattleScene(int sceneId, int battleMode) {
    MainUI::Close();
    // The mode is set before the scene is asked for, so it is already in place when loading
    // begins.
    BattleCtrl::mode = battleMode;
    GameCtrl::GoBattleScene(sceneId, {});
}

void MainUI_BtnStartGame::onClickStart() {
    if (hasDispose || starting_)
        return;
    // Nothing in this class clears the flag again: one group object starts at most one battle.
    starting_ = true;
    DispatchEvent(GameEvents::GUIDE_DONE);
    // The offer's window may outlive this screen's buttons: the start does not touch them.
    MainUI_FreeTrial::CheckTrial([] { goBattleScene(PickLvChengId(), BattleCtrl::MODE_NORMAL); });
}

void MainUI_BtnStartGame::onClickEndless() {
    startEndless();
}

void MainUI_BtnStartGame::startEndless() {
    if (hasDispose || starting_)
        return;
    starting_ = true;
    DispatchEvent(GameEvents::GUIDE_DONE);
    const int sceneId = PickLvChengId();
    PlayerModeEndless::inst().DoModeStart();
    // Comes last because it closes the screen this button belongs to; no member is touched
    // afterwards.
    goBattleScene(sceneId, BattleCtrl::MODE_ENDLESS);
}

void MainUI_BtnStartGame::onClickTZ() {
    if (hasDispose)
        return;
    FuncUtils::CheckIsOpenByUserLevel(PlayerModeTiaoZhan::NEED_USER_LEVEL, [] { new TiaoZhanWin(); });
}

} // namespace Tankorb

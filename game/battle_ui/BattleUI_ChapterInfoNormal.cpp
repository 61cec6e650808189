/*
 * Steps a level through its list of chapter ids, turning the loaded, cleared and failed events
 * into marker states and a chain of windows. currChapterIndex is the shared position: goOn alone
 * advances it here, so the steps that run before goOn still read the chapter just played. The
 * windows after a clearing receive the next step as their callback, which fixes the order of
 * encouragement, unlock and next chapter. The length of chapterIds decides when the level ends,
 * while the number of markers is fixed.
 */
#include "game/battle_ui/BattleUI_ChapterInfoNormal.h"

#include "engine/runtime/Engine.h"
#include "engine/util/Random.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle_ui/BattleLastChapterWin.h"
#include "game/battle_ui/BattleResultFailWin.h"
#include "game/battle_ui/BattleResultFuhuoWin.h"
#include "game/battle_ui/BattleResultGuliWin.h"
#include "game/battle_ui/BattleResultSuccWin.h"
#include "game/battle_ui/BattleUI_ChapterState.h"
#include "game/cash/HongbaoStageNormalWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/config/DataConfig.h"
#include "game/menus/NewTankWin.h"
#include "game/player/PlayerData.h"
#include "uikit/UiObject.h"

#include <fmt/format.h>
#include <string>

namespace Tankorb {

BattleUI_ChapterInfoNormal::BattleUI_ChapterInfoNormal(uikit::UiObject* obj) : BattleUI_ChapterInfo(obj) {
    // The level played is the one after the last finished: with finishChapter at 7, levelId is 8
    // and "chapter2" shows 9.
    levelId = PlayerData::me().finishChapter + 1;
    chapterIds = ChooseChapters(levelId);
    if (uikit::UiObject* label = GetChild("chapter"))
        label->setText(std::to_string(levelId));
    if (uikit::UiObject* label = GetChild("chapter2"))
        label->setText(std::to_string(levelId + 1));
    for (int i = 0; i < CHAPTER_TOTAL; ++i) {
        // The children count from 1 and the array from 0, so "c3" lands in chapterStates[2].
        uikit::UiObject* marker = GetChild(fmt::format("c{}", i + 1));
        chapterStates[static_cast<size_t>(i)] =
            AddComp(new BattleUI_ChapterState(marker, i == CHAPTER_TOTAL - 1));
    }
    // Comes last, so that the plan and the markers exist when onChapterLoaded needs them.
    loadChapter();
}

std::vector<int> BattleUI_ChapterInfoNormal::ChooseChapters(int levelId) {
    std::vector<int> ids = DataConfig::GetFixedChapterIds(levelId);
    if (!ids.empty())
        return ids;
    // Without a plan the list gets one id per difficulty, in rising order. A difficulty with no
    // chapters still adds an id, so the level keeps its five.
    for (int hard = 1; hard <= CHAPTER_TOTAL; ++hard) {
        const std::vector<int> ofHard = DataConfig::GetChaptersOfLevel({hard});
        if (!ofHard.empty())
            ids.push_back(randomOf(ofHard));
        else
            ids.push_back(engine::Engine::get().random().range(1, DataConfig::CHAPTER_COUNT() + 1));
    }
    return ids;
}

void BattleUI_ChapterInfoNormal::onChapterLoaded(const std::any&) {
    if (currChapterIndex < 0 || currChapterIndex >= CHAPTER_TOTAL)
        return;
    // True for index 4 alone, since 4 + 1 > 4. The marker goes to the intro window instead of
    // being set to doing here; LastChapterAnim does that once the picture has landed on it.
    if (currChapterIndex + 1 > CHAPTER_TOTAL - 1) {
        new BattleLastChapterWin(chapterStates[CHAPTER_TOTAL - 1]);
        return;
    }
    if (BattleUI_ChapterState* marker = chapterStates[static_cast<size_t>(currChapterIndex)])
        marker->SetState(BattleUI_ChapterState::State::Doing);
}

void BattleUI_ChapterInfoNormal::onChapterClear(const std::any&) {
    if (currChapterIndex >= 0 && currChapterIndex < CHAPTER_TOTAL)
        chapterStates[static_cast<size_t>(currChapterIndex)]->SetState(BattleUI_ChapterState::State::Done);
    new BattleResultGuliWin(whileAlive([this] { checkUnlockTank(); }));
}

// Must run before goOn, because the unlock is looked up by the chapter just cleared, counted from
// 1: index 2 asks for chapter 3.
void BattleUI_ChapterInfoNormal::checkUnlockTank() {
    // The model unlocks, announces and counts; the window is the HUD's.
    if (PlayerData::me().UnlockTankInStage(levelId, currChapterIndex + 1) != nullptr)
        new NewTankWin(whileAlive([this] { goOn(); }));
    else
        goOn();
}

void BattleUI_ChapterInfoNormal::goOn() {
    currChapterIndex += 1;
    // In a plan of five, clearing the last one moves the index from 4 to 5, which is past the end
    // and finishes the level.
    if (currChapterIndex < static_cast<int>(chapterIds.size())) {
        loadChapter();
        return;
    }
    if (BattleCtrl* ctrl = BattleCtrl::inst())
        ctrl->onChapterFinished();
    // With the cash layer on, the level's red packet comes first; the success window learns
    // whether it was opened (and then skips its interstitial).
    if (PlayerCashPoint::isEnabled) {
        const float cash = PlayerCashPoint::inst().cashOfNormalMode.GetNext();
        // An amount of zero or less means no red packet, and the plain success window below opens
        // instead.
        if (cash > 0.0f) {
            HongbaoStageNormalWin::Show(cash,
                                        whileAliveFlag([](bool opened) { new BattleResultSuccWin(opened); }));
            return;
        }
    }
    new BattleResultSuccWin(false);
}

void BattleUI_ChapterInfoNormal::onChapterFail(const std::any&) {
    // Any number of relives: every failure offers one.
    new BattleResultFuhuoWin(whileAlive([] { new BattleResultFailWin(); }));
}

} // namespace Tankorb

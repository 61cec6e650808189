#include "game/battle_ui/BattleUI_ChapterInfoEndless.h"

#include "game/battle_ui/BattleResultFuhuoWin.h"
#include "game/battle_ui/BattleResultGuliWin.h"
#include "game/battle_ui/BattleResultModeEndlessWin.h"
#include "game/battle_ui/BattleUI_ChapterHongbao.h"
#include "game/cash/HongbaoStageEndlessResultWin.h"
#include "game/cash/HongbaoStageEndlessWin.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/config/DataConfig.h"
#include "game/events/GameEvents.h"
#include "game/player/PlayerModeEndless.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiProgressBar.h"

#include <string>

namespace Tankorb {

BattleUI_ChapterInfoEndless::BattleUI_ChapterInfoEndless(uikit::UiObject* obj) : BattleUI_ChapterInfo(obj) {
    if (uikit::UiController* isNew = comp ? comp->getController("isNew") : nullptr)
        isNew->setSelectedIndex(0);
    if (uikit::UiObject* bar = GetChild("progress"))
        progress = bar->as<uikit::UiProgressBar>();
    if (progress) {
        progress->setMax(1.0f);
        progress->setValue(0.0f);
    }
    showScore(PlayerModeEndless::inst().chapterScore());
    AddEventListener(GameEvents::FU_HUO,
                     EventListener::Bind(this, "onFuHuo", [this](const std::any&) { fuhuoCount += 1; }));
    cashHint = AddComp(new BattleUI_ChapterHongbao(GetChild("cashPoint")));
    // The flag at the end of the bar is see-through while a red packet can still be won.
    if (uikit::UiObject* flag = GetChild("flag"))
        flag->setAlpha(cashHint->canGetCash ? 0.0f : 1.0f);
    loadChapter();
}

std::vector<int> BattleUI_ChapterInfoEndless::DifficultySet(size_t chaptersSoFar) {
    if (chaptersSoFar < 10)
        return {1};
    if (chaptersSoFar < 20)
        return {2};
    if (chaptersSoFar < 30)
        return {3};
    return {4, 5};
}

void BattleUI_ChapterInfoEndless::loadChapter() {
    if (cashHint)
        cashHint->refresh(currChapterIndex, isNewScore);
    // Repeats are allowed: the set is drawn from afresh for every chapter.
    const std::vector<int> candidates = DataConfig::GetChaptersOfLevel(DifficultySet(chapterIds.size()));
    if (!candidates.empty())
        chapterIds.push_back(randomOf(candidates));
    BattleUI_ChapterInfo::loadChapter();
}

void BattleUI_ChapterInfoEndless::onChapterLoaded(const std::any&) {
    // The endless panel shows the run's progress and best score, which change when a chapter is
    // cleared, not when one arrives.
}

void BattleUI_ChapterInfoEndless::showScore(int score) {
    const std::string text = std::to_string(score);
    if (uikit::UiObject* label = GetChild("currScore"))
        label->setText(text);
    if (uikit::UiObject* label = GetChild("newScore"))
        label->setText(text);
}

void BattleUI_ChapterInfoEndless::onChapterClear(const std::any&) {
    currChapterIndex += 1;
    const int best = PlayerModeEndless::inst().chapterScore();
    if (best < currChapterIndex) {
        isNewScore = true;
        showScore(currChapterIndex);
        // Past the best: the bar stays full (a first run, best 0, would otherwise stay empty).
        if (progress)
            progress->setValue(1.0f);
    } else if (progress) {
        progress->setValue(static_cast<float>(currChapterIndex) / static_cast<float>(best));
    }
    new BattleResultGuliWin(whileAlive([this] { afterEncouragement(); }));
}

void BattleUI_ChapterInfoEndless::afterEncouragement() {
    if (uikit::UiController* isNew = comp ? comp->getController("isNew") : nullptr)
        isNew->setSelectedIndex(isNewScore ? 1 : 0);
    PlayerModeEndless::inst().DoModeEnd(currChapterIndex);
    if (PlayerCashPoint::isEnabled) {
        if (cashHint)
            cashHint->refresh(currChapterIndex, isNewScore);
        // A chapter may pay a red packet (within the day's endless packets); the next chapter
        // loads when it closes.
        PlayerCashPoint& cp = PlayerCashPoint::inst();
        if (cp.haveEndlessChanceToday()) {
            const float cash = cp.cashOfEndlessMode.GetNext();
            if (cash > 0.0f) {
                HongbaoStageEndlessWin::Show(cash, whileAliveFlag([this](bool) { loadChapter(); }));
                return;
            }
        }
    }
    loadChapter();
}

void BattleUI_ChapterInfoEndless::onChapterFail(const std::any&) {
    if (fuhuoCount < PlayerModeEndless::FUHUO_LIMIT)
        new BattleResultFuhuoWin(whileAlive([this] { showResult(); }));
    else
        showResult();
}

void BattleUI_ChapterInfoEndless::showResult() {
    // A new best of more than two chapters pays a red packet first; the result window learns
    // whether it was opened.
    if (PlayerCashPoint::isEnabled && isNewScore && currChapterIndex > 2) {
        const float cash = PlayerCashPoint::inst().cashOfEndlessModeResult.GetNext();
        if (cash > 0.0f) {
            HongbaoStageEndlessResultWin::Show(cash, whileAliveFlag([this](bool opened) {
                                                   new BattleResultModeEndlessWin(currChapterIndex,
                                                                                  isNewScore, opened);
                                               }));
            return;
        }
    }
    new BattleResultModeEndlessWin(currChapterIndex, isNewScore, false);
}

} // namespace Tankorb

// The sequencer of a challenge run: 20 distinct chapters of difficulty 5 drawn at the start, a
// progress bar ("progress") of the chapters cleared out of 20, one relive per run. The 20th
// clearing plays the finishing effect in the panel's graph "effect", and the encouragement window
// leads to the challenge result; a failure that is not relived leads there with the chapters
// cleared so far.
#pragma once

#include "game/battle_ui/BattleUI_ChapterInfo.h"

#include <vector>

namespace uikit {
class UiProgressBar;
}

namespace Tankorb {

class BattleUI_ChapterInfoTiaoZhan : public BattleUI_ChapterInfo {
public:
    static constexpr int CHAPTER_TOTAL = 20;

    // Builds on the HUD's child "chapterInfoTZ" and loads the first chapter.
    explicit BattleUI_ChapterInfoTiaoZhan(uikit::UiObject* obj);

    // CHAPTER_TOTAL chapters of hard_level 5 without repetition, each draw uniform over those left
    // (all of them, shuffled, when the table has fewer).
    [[nodiscard]] static std::vector<int> ChooseChapters();

    void onChapterLoaded(const std::any& o) override;
    void onChapterClear(const std::any& o) override;
    void onChapterFail(const std::any& o) override;

    int fuhuoCount = 0;
    uikit::UiProgressBar* progress = nullptr;

private:
    void showResult(int chapterScore);
};

} // namespace Tankorb

// The sequencer of an endless run: chapters follow one another, each drawn at random from a
// difficulty set that grows with the run (1 for the first ten, 2 for the next ten, 3 for the
// next, then 4 or 5), until a failure that is not relived. The score is the number of chapters
// cleared; the panel shows the best score ("currScore", "newScore"), the run's progress towards
// it ("progress"), "isNew" once the run beats it, and the cash hint ("cashPoint"). The run is
// recorded after every clearing, so an abandoned run keeps its best. Only the first failure of a
// run offers a relive; the result window ends the run.
#pragma once

#include "game/battle_ui/BattleUI_ChapterInfo.h"

#include <cstddef>
#include <vector>

namespace uikit {
class UiProgressBar;
}

namespace Tankorb {

class BattleUI_ChapterHongbao;

class BattleUI_ChapterInfoEndless : public BattleUI_ChapterInfo {
public:
    // Builds on the HUD's child "chapterInfoEndless" and loads the first chapter.
    explicit BattleUI_ChapterInfoEndless(uikit::UiObject* obj);

    // The difficulties the next chapter is drawn from when the run has `chaptersSoFar` chapters.
    [[nodiscard]] static std::vector<int> DifficultySet(size_t chaptersSoFar);

    // Draws the next chapter (appended to chapterIds) and loads it.
    void loadChapter() override;
    void onChapterLoaded(const std::any& o) override;
    void onChapterClear(const std::any& o) override;
    void onChapterFail(const std::any& o) override;

    bool isNewScore = false;
    int fuhuoCount = 0;
    uikit::UiProgressBar* progress = nullptr;
    BattleUI_ChapterHongbao* cashHint = nullptr;

private:
    void showScore(int score);
    void afterEncouragement();
    void showResult();
};

} // namespace Tankorb

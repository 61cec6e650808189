// The sequencer of a normal level: five chapters, the level's plan from the configuration (or,
// without one, a random chapter of each difficulty 1 to 5), a progress marker per chapter
// ("c1".."c5"), the level number ("chapter") and the next one ("chapter2"). After each cleared
// chapter: the encouragement window, then the tank that this chapter unlocks (NewTankWin), then
// the next chapter; the fifth chapter opens with its intro (BattleLastChapterWin) and its
// clearing ends the level with the success window. A failure offers a relive (as often as the
// player wants); giving up opens the failure window.
#pragma once

#include "game/battle_ui/BattleUI_ChapterInfo.h"

#include <array>
#include <vector>

namespace Tankorb {

class BattleUI_ChapterState;

class BattleUI_ChapterInfoNormal : public BattleUI_ChapterInfo {
public:
    static constexpr int CHAPTER_TOTAL = 5;

    // Builds on the HUD's child "chapterInfo" and loads the first chapter.
    explicit BattleUI_ChapterInfoNormal(uikit::UiObject* obj);

    // The chapters of level `levelId`: its plan, else for each difficulty 1..5 a random chapter of
    // that hard_level (a random id 1..chapter count when the table has none of it).
    [[nodiscard]] static std::vector<int> ChooseChapters(int levelId);

    void onChapterLoaded(const std::any& o) override;
    void onChapterClear(const std::any& o) override;
    void onChapterFail(const std::any& o) override;

    int levelId = 1;
    // The markers "c1".."c5" (children of this component); the fifth is the last one.
    std::array<BattleUI_ChapterState*, CHAPTER_TOTAL> chapterStates{};

private:
    void checkUnlockTank();
    void goOn();
};

} // namespace Tankorb

// The base of the HUD's three sequencers (normal level, endless run, challenge run): holds the
// run's chapter ids in order and the index of the current one, asks the battle controller to load
// them one after another, and reacts to the chapter events through its virtual handlers.
#pragma once

#include "game/ui/BaseComponent.h"

#include <any>
#include <vector>

namespace Tankorb {

class BattleUI_ChapterInfo : public BaseComponent {
public:
    // A developer switch: > 0 makes every load of a sequencer load this chapter id instead of the
    // run's own (the command line's single-chapter run sets it).
    static inline int forceChapterId = 0;

    explicit BattleUI_ChapterInfo(uikit::UiObject* obj);
    ~BattleUI_ChapterInfo() override;

    // Loads chapterIds[currChapterIndex] as sub-level currChapterIndex + 1 when the index is in
    // the list and the id is positive; nothing otherwise.
    virtual void loadChapter();
    virtual void onChapterLoaded(const std::any& o) = 0;
    virtual void onChapterClear(const std::any& o) = 0;
    virtual void onChapterFail(const std::any& o) = 0;

    std::vector<int> chapterIds;
    int currChapterIndex = 0;
};

} // namespace Tankorb

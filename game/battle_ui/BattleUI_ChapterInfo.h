// The base of the HUD's three sequencers (normal level, endless run, challenge run): holds the
// run's chapter ids in order and the index of the current one, asks the battle controller to load
// them one after another, and reacts to the chapter events through its virtual handlers.
//
// Windows that a sequencer opens call back into it when they close. A window can outlive the HUD
// (the player leaves the battle from the pause window while an encouragement is up), so those
// callbacks go through whileAlive(): they do nothing once the sequencer is disposed.
#pragma once

#include "game/ui/BaseComponent.h"

#include <any>
#include <functional>
#include <memory>
#include <vector>

namespace uikit {
class UiGraph;
}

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

    void Dispose() override;

    std::vector<int> chapterIds;
    int currChapterIndex = 0;

protected:
    // `fn` wrapped so that it runs only while this sequencer is not disposed.
    [[nodiscard]] std::function<void()> whileAlive(std::function<void()> fn) const;
    // The same for a callback with a flag (a red packet's "opened").
    [[nodiscard]] std::function<void(bool)> whileAliveFlag(std::function<void(bool)> fn) const;
    // A uniformly random element of `ids` (0 for an empty list), from the engine's seeded source.
    [[nodiscard]] static int randomOf(const std::vector<int>& ids);

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace Tankorb

/*
 * Gives the sequencers their shared mechanics: it routes three chapter events to virtual handlers,
 * hands the current chapter id to the battle controller, and guards window callbacks. The guard is
 * a shared flag owned by the sequencer; wrapped callbacks hold it weakly, so resetting it switches
 * all of them off together.
 */
#include "game/battle_ui/BattleUI_ChapterInfo.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/runtime/Engine.h"
#include "engine/util/Random.h"
#include "game/battle/BattleCtrl.h"
#include "game/events/GameEvents.h"

#include <utility>

namespace Tankorb {
namespace {
// A test that forced a chapter leaves no forced chapter behind.
engine::StaticState::Registrar resetForcedChapter{[] { BattleUI_ChapterInfo::forceChapterId = 0; }};
} // namespace

BattleUI_ChapterInfo::BattleUI_ChapterInfo(uikit::UiObject* obj) : BaseComponent(obj) {
    // The handlers are virtual: they reach the derived sequencer once it is built.
    AddEventListener(
        GameEvents::CHAPTER_LOADED,
        EventListener::Bind(this, "onChapterLoaded", [this](const std::any& o) { onChapterLoaded(o); }));
    AddEventListener(
        GameEvents::CHAPTER_CLEAR,
        EventListener::Bind(this, "onChapterClear", [this](const std::any& o) { onChapterClear(o); }));
    AddEventListener(
        GameEvents::CHAPTER_FAIL,
        EventListener::Bind(this, "onChapterFail", [this](const std::any& o) { onChapterFail(o); }));
}

BattleUI_ChapterInfo::~BattleUI_ChapterInfo() {
    // Covers a sequencer that is destroyed without having been disposed; a second reset is
    // harmless.
    alive_.reset();
}

void BattleUI_ChapterInfo::loadChapter() {
    if (currChapterIndex < 0 || currChapterIndex >= static_cast<int>(chapterIds.size()))
        return;
    int id = chapterIds[static_cast<size_t>(currChapterIndex)];
    // The forced id replaces only the chapter: the index must still be inside the list, and the
    // sub-level number still follows it, so index 0 loads as sub-level 1.
    if (forceChapterId > 0)
        id = forceChapterId;
    if (id <= 0)
        return;
    if (BattleCtrl* ctrl = BattleCtrl::inst())
        ctrl->LoadChapter(id, currChapterIndex + 1);
    else
        engine::logf("BattleUI_ChapterInfo: no battle to load chapter {} into", id);
}

void BattleUI_ChapterInfo::Dispose() {
    // Reset before the base class tears down, so a callback fired during that already finds the
    // flag expired.
    alive_.reset();
    BaseComponent::Dispose();
}

std::function<void()> BattleUI_ChapterInfo::whileAlive(std::function<void()> fn) const {
    // The weak pointer lets a window keep the callback without keeping the flag alive. An empty fn
    // also ends in the log branch.
    return [alive = std::weak_ptr<bool>(alive_), fn = std::move(fn)] {
        if (!alive.expired() && fn)
            fn();
        else
            engine::log("提前退出场景。"); // the battle was left while the window was up
    };
}

std::function<void(bool)> BattleUI_ChapterInfo::whileAliveFlag(std::function<void(bool)> fn) const {
    return [alive = std::weak_ptr<bool>(alive_), fn = std::move(fn)](bool flag) {
        if (!alive.expired() && fn)
            fn(flag);
        else
            engine::log("提前退出场景。");
    };
}

int BattleUI_ChapterInfo::randomOf(const std::vector<int>& ids) {
    if (ids.empty())
        return 0;
    return ids[static_cast<size_t>(engine::Engine::get().random().range(0, static_cast<int>(ids.size())))];
}

} // namespace Tankorb

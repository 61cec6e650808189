/*
 * Runs a fixed-length challenge on chapters drawn once at the start, with currChapterIndex serving
 * as load position, score and numerator of the progress bar. Clearing advances the index first,
 * then either loads the next chapter after the encouragement window or ends the run. A failure
 * leaves the index alone, so it already equals the number of chapters cleared. Relives are counted
 * from the FU_HUO event and not from the failures themselves.
 */
#include "game/battle_ui/BattleUI_ChapterInfoTiaoZhan.h"

#include "engine/runtime/Engine.h"
#include "engine/util/Random.h"
#include "game/battle/BattleCtrl.h"
#include "game/battle_ui/BattleResultFuhuoWin.h"
#include "game/battle_ui/BattleResultGuliWin.h"
#include "game/battle_ui/BattleResultModeTiaoZhanWin.h"
#include "game/battle_ui/BattleUI_Effect.h"
#include "game/config/DataConfig.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "game/events/GameEvents.h"
#include "game/player/PlayerModeTiaoZhan.h"
#include "uikit/UiGraph.h"
#include "uikit/UiProgressBar.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Tankorb {
namespace {
// The finishing effect: a UI scale of 60 units per effect unit in the panel's graph.
constexpr float kFinishEffectScale = 60.0f;
} // namespace

BattleUI_ChapterInfoTiaoZhan::BattleUI_ChapterInfoTiaoZhan(uikit::UiObject* obj) : BattleUI_ChapterInfo(obj) {
    chapterIds = ChooseChapters();
    if (uikit::UiObject* bar = GetChild("progress"))
        progress = bar->as<uikit::UiProgressBar>();
    if (progress) {
        // The bar works in fractions from 0 to 1, so the values set later are shares of the run
        // and not chapter counts.
        progress->setMax(1.0f);
        progress->setValue(0.0f);
    }
    // Registered before the first load. onChapterFail compares this count with the limit, so a
    // relive counts when it is announced, not when it is offered.
    AddEventListener(GameEvents::FU_HUO,
                     EventListener::Bind(this, "onFuHuo", [this](const std::any&) { fuhuoCount += 1; }));
    loadChapter();
}

std::vector<int> BattleUI_ChapterInfoTiaoZhan::ChooseChapters() {
    std::vector<int> pool = DataConfig::GetChaptersOfLevel({5});
    engine::Random& random = engine::Engine::get().random();
    // A partial Fisher-Yates shuffle: position i takes a uniform pick of the ids not taken yet.
    const size_t n = std::min(pool.size(), static_cast<size_t>(CHAPTER_TOTAL));
    // With a pool of 7, 8, 9 and a first draw of 2, i = 0 swaps to 9, 8, 7; the next draw is then
    // made from the two ids after position 0, so an id already placed cannot come up again.
    for (size_t i = 0; i < n; ++i) {
        const size_t j = i + static_cast<size_t>(random.below(pool.size() - i));
        std::swap(pool[i], pool[j]);
    }
    // Drops the ids that were not drawn; a pool of CHAPTER_TOTAL or fewer keeps its size.
    pool.resize(n);
    return pool;
}

void BattleUI_ChapterInfoTiaoZhan::onChapterLoaded(const std::any&) {
    // The bar moves when a chapter is cleared, not when one arrives.
}

void BattleUI_ChapterInfoTiaoZhan::onChapterClear(const std::any&) {
    // Advanced before the bar and the end test use it: the first clearing gives 1 / 20 = 0.05. The
    // casts matter, as an integer division would stay at 0 until the end.
    currChapterIndex += 1;
    if (progress)
        progress->setValue(static_cast<float>(currChapterIndex) / static_cast<float>(CHAPTER_TOTAL));
    if (currChapterIndex < CHAPTER_TOTAL) {
        new BattleResultGuliWin(whileAlive([this] { loadChapter(); }));
        return;
    }
    GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_TANK_AT_BIRTH));
    auto* graph = GetChild("effect") ? GetChild("effect")->as<uikit::UiGraph>() : nullptr;
    // A panel without the "effect" graph passes null, which Show ignores, so the run still goes on
    // to its result.
    BattleUI_Effect::Show(graph, BattleUI_Effect::Source::General,
                          std::string(AssetNames::EFFECT_TANK_AT_BIRTH), kFinishEffectScale, false);
    new BattleResultGuliWin(whileAlive([this] {
        if (BattleCtrl* ctrl = BattleCtrl::inst())
            ctrl->onChapterFinished();
        showResult(CHAPTER_TOTAL);
    }));
}

// Failing in the eighth chapter, at index 7, gives a score of 7. With a relive left, the result
// waits for the callback of the relive window.
void BattleUI_ChapterInfoTiaoZhan::onChapterFail(const std::any&) {
    if (fuhuoCount < PlayerModeTiaoZhan::FUHUO_LIMIT)
        new BattleResultFuhuoWin(whileAlive([this] { showResult(currChapterIndex); }));
    else
        showResult(currChapterIndex);
}

void BattleUI_ChapterInfoTiaoZhan::showResult(int chapterScore) {
    new BattleResultModeTiaoZhanWin(chapterScore);
}

} // namespace Tankorb

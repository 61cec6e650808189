/*
 * Chains a window's intro: once the UI is built the "show" transition plays, then the marker
 * animates the picture, then the window closes. Either the marker or the window may disappear
 * between these steps, so each later step checks what it needs first.
 */
#include "game/battle_ui/BattleLastChapterWin.h"

#include "engine/core/Log.h"
#include "game/battle_ui/BattleUI_ChapterState.h"
#include "uikit/UiComponent.h"
#include "uikit/UiObject.h"
#include "uikit/UiTransition.h"

namespace Tankorb {

BattleLastChapterWin::BattleLastChapterWin(BattleUI_ChapterState* marker) : marker(marker) {
    if (marker && marker->obj)
        markerObject_ = marker->obj->weak_from_this();
    createUI(
        "Tankorb", "BattleLastChapterWinUI", [this] { onUIComplete(); }, false, false, false);
}

void BattleLastChapterWin::onUIComplete() {
    // The transition is looked up on the window first, then on the whole view; with neither, the
    // flow skips straight to its end step.
    uikit::UiTransition* show = win ? win->getTransition("show") : nullptr;
    if (!show)
        if (auto* whole = mainView ? mainView->as<uikit::UiComponent>() : nullptr)
            show = whole->getTransition("show");
    if (!show) {
        onShowEnded();
        return;
    }
    show->play([this] { onShowEnded(); });
}

bool BattleLastChapterWin::markerAlive() const {
    const auto object = markerObject_.lock();
    // The object is tested before the marker is dereferenced, since the marker may be gone with
    // it.
    return marker != nullptr && object != nullptr && !marker->hasDispose && marker->obj == object.get();
}

void BattleLastChapterWin::onShowEnded() {
    if (hasDispose)
        return;
    uikit::UiObject* pic = GetChild("pic");
    if (!markerAlive() || !pic) {
        engine::log("提前退出场景。");
        Close();
        return;
    }
    // The marker's tween outlives a window that everything was disposed with (a scene change).
    marker->LastChapterAnim(pic, [this] {
        if (BaseWindow::IsAlive(this))
            Close();
    });
}

} // namespace Tankorb

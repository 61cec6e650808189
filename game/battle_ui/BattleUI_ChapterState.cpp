/*
 * Shows a chapter's progress by playing one named transition per state, and moves the intro
 * picture of the last chapter onto its marker. SetState picks the transition and play swaps it for
 * the running one, which playing_ remembers. The picture's tween can outlast the marker, so its
 * completion checks alive_, which Dispose drops.
 */
#include "game/battle_ui/BattleUI_ChapterState.h"

#include "uikit/UiComponent.h"
#include "uikit/UiTransition.h"
#include "uikit/UiTween.h"

#include <utility>

namespace Tankorb {

BattleUI_ChapterState::BattleUI_ChapterState(uikit::UiObject* obj, bool isLast)
    : BaseComponent(obj), isLast(isLast) {
    SetState(State::ToDo);
}

// The old transition is stopped first, because a blinking one repeats and would otherwise run on
// beside its successor. A missing transition leaves the look unchanged, though state_ is still
// updated.
void BattleUI_ChapterState::play(const char* transitionName, int times) {
    if (playing_)
        playing_->stop();
    playing_ = comp ? comp->getTransition(transitionName) : nullptr;
    if (playing_)
        playing_->play({}, times);
}

void BattleUI_ChapterState::SetState(State state) {
    state_ = state;
    switch (state) {
    case State::ToDo:
        play("stop", 1);
        break;
    case State::Doing:
        // Blinks until the chapter is done.
        play(isLast ? "shanRed" : "shanGreen", -1);
        break;
    case State::Done:
        play(isLast ? "red" : "green", 1);
        break;
    }
}

void BattleUI_ChapterState::LastChapterAnim(uikit::UiObject* target, std::function<void()> callback) {
    if (!target || !obj || hasDispose)
        return;
    // The marker's box in the coordinates of the picture's parent (global when it has none).
    const uikit::UiObject* space = target->parent();
    const glm::vec2 topLeft = obj->transformPoint({0.0f, 0.0f}, space);
    const glm::vec2 bottomRight = obj->transformPoint(obj->size(), space);
    // Position means the pivot's place when the pivot is the anchor. For a box from (100, 50) to
    // (140, 90) and a pivot of (0.5, 0.5), the target is (120, 70); otherwise it is the corner
    // (100, 50).
    glm::vec2 to = topLeft;
    if (target->pivotAsAnchor())
        to += (bottomRight - topLeft) * target->pivot();
    uikit::UiTween::to(*target, uikit::UiTween::Property::Size, bottomRight - topLeft,
                       LAST_CHAPTER_ANIM_SECONDS);
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<uikit::UiObject> picture = target->shared_from_this();
    uikit::UiTween::to(*target, uikit::UiTween::Property::Position, to, LAST_CHAPTER_ANIM_SECONDS)
        ->onComplete([this, alive, picture, callback = std::move(callback)] {
            if (const auto p = picture.lock())
                p->setVisible(false);
            if (callback)
                callback();
            // Tested after the callback, since that may itself dispose the marker.
            if (!alive.expired())
                SetState(State::Doing);
        });
}

void BattleUI_ChapterState::Dispose() {
    alive_.reset();
    playing_ = nullptr;
    BaseComponent::Dispose();
}

} // namespace Tankorb

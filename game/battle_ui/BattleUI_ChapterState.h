// The progress marker of one chapter of a normal level ("c1" to "c5" inside the normal
// sequencer): to do ("stop"), doing (blinking "shanGreen", "shanRed" for the last chapter) and
// done ("green", "red" for the last).
#pragma once

#include "game/ui/BaseComponent.h"

#include <functional>
#include <memory>

namespace uikit {
class UiTransition;
}

namespace Tankorb {

class BattleUI_ChapterState : public BaseComponent {
public:
    enum class State { ToDo, Doing, Done };

    // Seconds the intro picture takes to move onto the marker, and again to take its size.
    static constexpr float LAST_CHAPTER_ANIM_SECONDS = 0.5f;

    // Starts in state to do.
    BattleUI_ChapterState(uikit::UiObject* obj, bool isLast);

    void SetState(State state);
    [[nodiscard]] State state() const { return state_; }
    // Moves and resizes `obj` onto this marker in 0.5 s, hides it, calls `callback` and sets
    // the marker to doing. Nothing is called when the marker is disposed meanwhile.
    void LastChapterAnim(uikit::UiObject* obj, std::function<void()> callback);

    void Dispose() override;

    bool isLast = false;

private:
    void play(const char* transitionName, int times);

    State state_ = State::ToDo;
    uikit::UiTransition* playing_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace Tankorb

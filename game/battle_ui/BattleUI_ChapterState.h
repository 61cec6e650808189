// The progress marker of one chapter of a normal level ("c1" to "c5" inside the normal
// sequencer): to do ("stop"), doing (blinking "shanGreen", "shanRed" for the last chapter) and
// done ("green", "red" for the last).
#pragma once

#include "game/ui/BaseComponent.h"

#include <functional>

namespace Tankorb {

class BattleUI_ChapterState : public BaseComponent {
public:
    enum class State { ToDo, Doing, Done };

    BattleUI_ChapterState(uikit::UiObject* obj, bool isLast);

    void SetState(State state);
    [[nodiscard]] State state() const { return state_; }
    // Moves and resizes `obj` onto this marker in 0.5 s, hides it, calls `callback` and sets
    // the marker to doing.
    void LastChapterAnim(uikit::UiObject* obj, std::function<void()> callback);

    bool isLast = false;

private:
    State state_ = State::ToDo;
};

} // namespace Tankorb

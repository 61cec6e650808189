// A button that opens only from a given user level. Put on a button object with a child "tip" (a
// mark, usually the red dot of the package's buttons): the mark shows while the player has
// reached the level and has never tapped the button. A tap with a requirement remembers the tap
// (stored as "button_tip_mark_state_" + the button's name) and then, below the level, shows the
// floating tip "fmtNeedUserLevel"; at or above it, calls onClick. Without a requirement
// (needUserLevel <= 0) a tap just calls onClick.
//
//   AddComp(new ButtonNeedUserLevel(GetChild("btnTiaoZhan"), [this] { onClickTiaoZhan(); }, 5));
#pragma once

#include "game/ui/BaseComponent.h"

#include <functional>
#include <string>
#include <string_view>

namespace Tankorb {

class ButtonNeedUserLevel : public BaseComponent {
public:
    // Keeps `obj` alive until disposed; a null object makes a component that does nothing.
    ButtonNeedUserLevel(uikit::UiObject* obj, std::function<void()> onClick, int needUserLevel);

    // With a requirement: shows the mark when the level is reached and the button was never
    // tapped, else hides it. Without one: leaves the mark as it is.
    void SetTip();
    void SetTip(bool show);
    // Drops the requirement; the mark keeps its last visibility.
    void CancelNeedLevel();
    // The button's text.
    void SetTitle(std::string_view value);

    // The stored key of the tapped flag.
    [[nodiscard]] std::string tapFlagKey() const;

    int needUserLevel = 0;
    std::function<void()> onClick;
    // The button's child "tip", or null.
    uikit::UiObject* tipMark = nullptr;

private:
    void onClickMe();
};

} // namespace Tankorb

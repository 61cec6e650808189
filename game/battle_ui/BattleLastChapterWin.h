// The intro of a normal level's fifth chapter: plays the transition "show", then moves and
// resizes its picture "pic" onto the fifth progress marker and closes. Not modal, no animations.
#pragma once

#include "game/ui/BaseWindow.h"

#include <memory>

namespace uikit {
class UiObject;
}

namespace Tankorb {

class BattleUI_ChapterState;

class BattleLastChapterWin : public BaseWindow {
public:
    // `marker` is the HUD's fifth marker; it may be gone by the time the transition ends.
    explicit BattleLastChapterWin(BattleUI_ChapterState* marker);

    BattleUI_ChapterState* marker = nullptr;

private:
    void onUIComplete();
    void onShowEnded();
    // The marker is still on screen: the HUD it belongs to was not disposed meanwhile.
    [[nodiscard]] bool markerAlive() const;

    // The marker's UI object: it goes with the HUD, so its expiry tells that `marker` may be
    // gone too (the marker itself can then no longer be asked).
    std::weak_ptr<uikit::UiObject> markerObject_;
};

} // namespace Tankorb

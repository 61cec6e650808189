// The intro of a normal level's fifth chapter: plays the transition "show", then moves and
// resizes its picture "pic" onto the fifth progress marker and closes. Not modal, no animations.
#pragma once

#include "game/ui/BaseWindow.h"

namespace Tankorb {

class BattleUI_ChapterState;

class BattleLastChapterWin : public BaseWindow {
public:
    // `marker` is the HUD's fifth marker; it may be gone by the time the transition ends.
    explicit BattleLastChapterWin(BattleUI_ChapterState* marker);

    BattleUI_ChapterState* marker = nullptr;
};

} // namespace Tankorb

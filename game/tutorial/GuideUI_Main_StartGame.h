// The tutorial's first step: the hole over the main screen's start button ("btnStart" of the
// start group in use); a tap there goes to the button, which ends the step ("GUIDE_DONE").
// `inst` is the open overlay. The main screen calls Refresh() when it swaps its start group, so
// that the hole and the tip move to the group now shown.
#pragma once

#include "game/tutorial/GuideBaseUI.h"

namespace Tankorb {

class GuideUI_Main_StartGame : public GuideBaseUI {
public:
    // `targetFn` finds the start button in use (see GuideBaseUI::TargetFn).
    explicit GuideUI_Main_StartGame(TargetFn targetFn);

    void Dispose() override;

    // The open overlay, or null.
    static inline GuideUI_Main_StartGame* inst = nullptr;

protected:
    BaseSprite* createTip() override;
};

} // namespace Tankorb

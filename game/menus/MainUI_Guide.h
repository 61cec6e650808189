// The main screen's tutorial check: asks the tutorial for the next main-screen step
// (PlayerGuide::GetNextGuideMain) and opens its overlay when its condition holds (1 start game;
// 14 open the laboratory; 15 activate a lab, only while the laboratory window is open; 16 the lab
// tasks, only while their screen is open; 17 start the endless mode, only while the cash layer is
// on). A step shown is marked done at once and announced with "GUIDE_SHOW" (the step id as an
// int). "GUIDE_NEXT" ends the step shown ("GUIDE_DONE") and checks again. A step whose condition
// does not hold is left for a later check, not marked done.
#pragma once

#include "game/ui/BaseComponent.h"

namespace Tankorb {

class GuideBaseUI;
class MainUI;

class MainUI_Guide : public BaseComponent {
public:
    static constexpr int GUIDE_NONE = 0;

    explicit MainUI_Guide(MainUI* mainUI);
    ~MainUI_Guide() override;

    // Decides the step to show now and shows it; guideNow is the step shown, 0 for none.
    void CheckGuide();
    // Whether step `step` can be shown now (its window is open, the cash layer is on, ...).
    [[nodiscard]] static bool canShow(int step);
    void Dispose() override;

    // The main-screen step shown, 0 for none.
    static inline int guideNow = GUIDE_NONE;
    static inline MainUI* mainUI = nullptr;

private:
    void onGuideNext();
    // Opens the overlay of `step` (one canShow() accepted).
    [[nodiscard]] static GuideBaseUI* openOverlay(int step);

    GuideBaseUI* shown_ = nullptr; // the overlay this check opened (the overlay registry owns it)
};

} // namespace Tankorb

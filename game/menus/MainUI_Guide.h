// The main screen's tutorial check: asks the tutorial for the next main-screen step and shows it
// when its condition holds (1 start game; 14 open the laboratory; 15 activate a lab, only while
// the laboratory window is open; 16 the lab tasks, only while their screen is open; 17 start the
// endless mode, only while the cash layer is on). A step shown is announced with "GUIDE_SHOW"
// (the step id as an int) and marked done at once. "GUIDE_NEXT" ends the step shown
// ("GUIDE_DONE") and checks again.
//
// The tutorial's progress and overlays are reached through `tutorial`, which the tutorial
// installs; while a part of it is missing no step can be decided or shown and `guideNow` stays 0.
#pragma once

#include "game/ui/BaseComponent.h"

#include <functional>

namespace Tankorb {

class MainUI;

class MainUI_Guide : public BaseComponent {
public:
    static constexpr int GUIDE_NONE = 0;
    static constexpr int GUIDE_MAIN_START_GAME = 1;
    static constexpr int GUIDE_MAIN_LAB_OPEN = 14;
    static constexpr int GUIDE_MAIN_LAB_ACTIVATE = 15;
    static constexpr int GUIDE_MAIN_LAB_TASK = 16;
    static constexpr int GUIDE_MAIN_START_ENDLESS_GAME = 17;

    struct Tutorial {
        // The next main-screen step not done yet (PlayerGuide::GetNextGuideMain), 0 for none.
        std::function<int()> GetNextGuideMain;
        // Opens the overlay of that step on the layer "Guide".
        std::function<void(int step)> ShowGuide;
        // Marks the step done (and stores it).
        std::function<void(int step)> SetGuideDone;
        // The lab task screen is open.
        std::function<bool()> isLabTaskOpen;
    };
    static inline Tutorial tutorial;

    explicit MainUI_Guide(MainUI* mainUI);
    ~MainUI_Guide() override;

    // Decides the step to show now and shows it; guideNow is the step shown, 0 for none.
    void CheckGuide();
    void Dispose() override;

    // The main-screen step shown, 0 for none.
    static inline int guideNow = GUIDE_NONE;
    static inline MainUI* mainUI = nullptr;

private:
    void onGuideNext();
    [[nodiscard]] static bool canShow(int step);
};

} // namespace Tankorb

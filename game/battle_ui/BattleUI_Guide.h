// The HUD's tutorial check (normal mode only). Every "GUIDE_NEXT" closes the step that is open
// ("GUIDE_DONE"), then looks again: on level 1, chapter 5, while the skill step is not done, the
// skill gauge is filled for it; then the battle step of the chapter loaded
// (PlayerGuide::GetGuideBattle) opens over the HUD, is marked done and is announced with
// "GUIDE_SHOW" (the step id as an int). The overlays point at the HUD's own controls: the
// shooting area, the shot counter and the skill button; they hide the chapter panel while open.
#pragma once

#include "game/ui/BaseComponent.h"

namespace Tankorb {

class BattleUI;
class GuideBaseUI;

class BattleUI_Guide : public BaseComponent {
public:
    static constexpr int SKILL_GUIDE_LEVEL = 1;
    static constexpr int SKILL_GUIDE_SUB_LEVEL = 5;

    // `hud` is the HUD that owns this check (it outlives it).
    explicit BattleUI_Guide(BattleUI* hud);

    // Looks for the step to open now; guideNow is the step opened, 0 for none.
    void CheckGuide();
    void Dispose() override;

    int guideNow = 0;
    // Off for a one-chapter run of the developers' tools (the chapter validator, benchmarks):
    // the chapter is played as it stands, with no step over it and no gauge filled for one.
    static inline bool stepsEnabled = true;

private:
    void onGuideNext();
    [[nodiscard]] GuideBaseUI* openOverlay(int step);

    BattleUI* hud_ = nullptr;
    GuideBaseUI* shown_ = nullptr; // the overlay this check opened (the overlay registry owns it)
};

} // namespace Tankorb

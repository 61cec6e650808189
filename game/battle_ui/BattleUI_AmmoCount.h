// The shell counter ("paodan"): "x" followed by the shells left, turning to its warning colour
// (controller "color" page 1) when fewer than 4 are left. Follows "CHAPTER_LOADED", "FU_HUO" and
// "SHOOTED".
#pragma once

#include "game/ui/BaseComponent.h"

namespace Tankorb {

class BattleUI_AmmoCount : public BaseComponent {
public:
    // Fewer shells than this turn the counter to its warning colour.
    static constexpr int FEW_SHELLS = 4;

    explicit BattleUI_AmmoCount(uikit::UiObject* obj);

    // Shows the controller's shells left (nothing outside a battle).
    void refresh();
    void show(int ammoCount);
};

} // namespace Tankorb

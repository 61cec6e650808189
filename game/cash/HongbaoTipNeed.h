// The hint under a red packet of how much money is still missing to the next withdrawal (the
// component on the window's child "tipNeed", text child "desc"). The target is the first tier
// of the server not withdrawn yet when there is one, else 35 yuan (the lowest built-in tier and
// one special packet) when the server has cash tiers, else the lowest built-in tier of 30 yuan.
#pragma once

#include "game/ui/BaseComponent.h"

namespace Tankorb {

class HongbaoTipNeed : public BaseComponent {
public:
    explicit HongbaoTipNeed(uikit::UiObject* obj);

    // The withdrawal target now, in yuan.
    [[nodiscard]] static float Target();
    // Recomputes the target; "desc" shows "fmtTipCashNeeded" with target - balance, and the hint
    // is visible only while that is above 0.
    void Refresh();

    float cashTixian = 0.0f; // yuan: the target hinted at
};

} // namespace Tankorb

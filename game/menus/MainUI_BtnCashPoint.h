// The main screen's cash balance ("CashPoint" in the right column): the balance in "amount", the
// withdrawal button "btnTixian" and two hint bubbles: "tipGold" (below 5 yuan: points make money
// too) and "tip" (how many whole yuan are missing to the next withdrawal target). Shown on the
// home edition while the cash layer is on, the server's withdrawal tiers are known and the
// balance is below its cap; looked at every second. A hint comes when the balance changed and
// goes SECONDS_HIDE_TIP after it came.
#pragma once

#include "game/ui/BaseComponent.h"

namespace Tankorb {

class MainUI_BtnCashPoint : public BaseComponent {
public:
    static constexpr float SECONDS_HIDE_TIP = 60.0f;

    explicit MainUI_BtnCashPoint(uikit::UiObject* obj);
    ~MainUI_BtnCashPoint() override;

    [[nodiscard]] static bool Wanted();
    // The withdrawal target of the hint: the first server tier not withdrawn when there is one,
    // else the lowest built-in tier plus 5 when the server has cash tiers, else the lowest tier.
    [[nodiscard]] static float TipTarget();
    // The once-a-second look: visibility, the balance, the hints.
    void Refresh();
    void Dispose() override;

    // The button of the open main screen, or null.
    static inline MainUI_BtnCashPoint* inst = nullptr;

private:
    void showHint(const char* name, bool show);

    float lastShown_ = -1.0f;
    uikit::TimerId hideTimer_ = 0;
};

} // namespace Tankorb

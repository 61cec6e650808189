// The overseas edition's balance button ("btnHwHongbaoBalance" in the right column): its "title"
// shows the balance with two decimals; shown while the cash layer is on and the balance can still
// grow, looked at every second; a tap opens the overseas balance window (HwHongbao_TixianWin).
#pragma once

#include "game/ui/BaseComponent.h"

namespace Tankorb {

class MainUI_HwBtnHongbaoBalance : public BaseComponent {
public:
    explicit MainUI_HwBtnHongbaoBalance(uikit::UiObject* obj);
    ~MainUI_HwBtnHongbaoBalance() override;

    [[nodiscard]] static bool Wanted();
    void Refresh();
    void Dispose() override;

    // The button of the open main screen, or null.
    static inline MainUI_HwBtnHongbaoBalance* inst = nullptr;
};

} // namespace Tankorb

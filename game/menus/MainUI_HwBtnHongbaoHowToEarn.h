// The overseas edition's how-to-earn button ("btnHwHowToEarn" in the left column): shown while
// the cash layer is on, looked at every second; a tap opens HwHongbao_HowToEarnWin.
#pragma once

#include "game/ui/BaseComponent.h"

namespace Tankorb {

class MainUI_HwBtnHongbaoHowToEarn : public BaseComponent {
public:
    explicit MainUI_HwBtnHongbaoHowToEarn(uikit::UiObject* obj);

    [[nodiscard]] static bool Wanted();
    void Refresh();
};

} // namespace Tankorb

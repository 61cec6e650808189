// The overseas edition's balance window ("HwHongbaoTixianWinUI", layer "TopTop", modal, no
// animations): the balance in USD and a cash-out button that only answers that 30 USD must be
// reached. The overseas edition pays nothing out: no request is ever sent from here.
//
//   new HwHongbao_TixianWin();   // owned by the open windows' registry
#pragma once

#include "game/ui/BaseWindow.h"

namespace Tankorb {

class HwHongbao_TixianWin : public BaseWindow {
public:
    // Seconds the cash-out tip stays.
    static constexpr float TIP_SECONDS = 3.0f;

    HwHongbao_TixianWin();

    // Sets HongbaoData::showHwTixianWin to open this window (start-up; again after a reset).
    static void InstallShowHook();

private:
    void onUIComplete();
};

} // namespace Tankorb

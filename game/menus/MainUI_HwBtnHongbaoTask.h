// The overseas edition's cash-task button ("btnHwHongbaoTask" in the right column): shown while
// the balance can still grow and a cash task is not claimed yet, looked at every second; a tap
// opens the cash-task list.
#pragma once

#include "game/ui/BaseComponent.h"

namespace Tankorb {

class MainUI_HwBtnHongbaoTask : public BaseComponent {
public:
    explicit MainUI_HwBtnHongbaoTask(uikit::UiObject* obj);

    [[nodiscard]] static bool Wanted();
    void Refresh();
};

} // namespace Tankorb

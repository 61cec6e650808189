// The main screen's right column ("btnsRightTop"): "btnLab" opens the laboratory from user
// level PlayerLab::NEED_LEVEL (the gate falls once the robot lab is unlocked, or when a lab is
// activated) and ends the tutorial step that points at it. The cash layer's buttons in this
// column ("btnHongbao", "btnHongbaoTip", "CashPoint", "btnHwHongbaoTask", "btnHwHongbaoBalance")
// start hidden here; the screen's cash components show them when they apply.
#pragma once

#include "game/ui/BaseComponent.h"

namespace Tankorb {

class ButtonNeedUserLevel;

class MainUI_BtnsRightTop : public BaseComponent {
public:
    explicit MainUI_BtnsRightTop(uikit::UiObject* obj);

    // The laboratory button's red mark (the level reached and never tapped).
    void RefreshLabTip();

    ButtonNeedUserLevel* btnLab = nullptr;

private:
    void onLabActivated();
    void onClickLab();
};

} // namespace Tankorb

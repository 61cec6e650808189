// The main screen's left column ("btnsLeftTop"): "btnLvCheng" opens the fortress window and
// "btnSign" the sign-in window; the sign button's red mark shows, and its transition
// "shakeSign" plays again and again, while the player has not signed in today. The overseas
// how-to-earn button "btnHwHowToEarn" belongs to the cash layer and stays hidden here.
#pragma once

#include "game/ui/BaseComponent.h"

namespace Tankorb {

class ButtonNeedUserLevel;

class MainUI_BtnsLeftTop : public BaseComponent {
public:
    explicit MainUI_BtnsLeftTop(uikit::UiObject* obj);

    // The sign button's mark; plays "shakeSign" once more while not signed today.
    void RefreshSign();
    void Dispose() override;

    ButtonNeedUserLevel* btnSign = nullptr;
};

} // namespace Tankorb

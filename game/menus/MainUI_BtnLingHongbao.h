// The main screen's claim-red-packet button ("btnHongbao" in the right column, with its sibling
// bubble "btnHongbaoTip"): the effect "HB_ling" in its graph "effect"; shown on the home edition
// while the balance can still grow (PlayerCashPoint::canGetCash(0)) and a cash task is not
// claimed yet, looked at every second; a tap opens the cash-task list.
#pragma once

#include "game/core/AssetNames.h"
#include "game/ui/BaseComponent.h"

namespace Tankorb {

class HongbaoEffects;

class MainUI_BtnLingHongbao : public BaseComponent {
public:
    static constexpr std::string_view EFFECT = AssetNames::EFFECT_HB_LING;

    // `tip` is the sibling bubble (may be null).
    MainUI_BtnLingHongbao(uikit::UiObject* obj, uikit::UiObject* tip);

    // Whether the button should show now.
    [[nodiscard]] static bool Wanted();
    void Refresh();

    uikit::UiObject* tip = nullptr;
    HongbaoEffects* effects = nullptr;

private:
    void onClick();
    bool effectLoaded_ = false;
};

} // namespace Tankorb

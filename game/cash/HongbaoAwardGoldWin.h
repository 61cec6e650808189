// The burst of gold bricks over an opened points packet ("HongbaoAwardGoldWinUI", top-most layer,
// modal, no animations): "amount" reads "x" and the points, the effect "HBDK_jinzhuan" plays in
// "effect", and after SECONDS_SHOW the window closes itself and then runs its callback.
#pragma once

#include "game/core/AssetNames.h"
#include "game/ui/BaseWindow.h"

#include <functional>

namespace Tankorb {

class HongbaoEffects;

class HongbaoAwardGoldWin : public BaseWindow {
public:
    static constexpr float SECONDS_SHOW = 2.5f;
    static constexpr std::string_view EFFECT = AssetNames::EFFECT_HB_GOLD_BRICKS;

    HongbaoAwardGoldWin(int amount, Callback onClose);

    int amount = 0;
    Callback onClose;
    HongbaoEffects* effects = nullptr;

private:
    void onUIComplete();
    void finish();
};

} // namespace Tankorb

// The currency bar: the diamond balance in short form on the label "diam" (its child "icon" is
// the diamond picture), the flight of diamond copies into the bar and the bar's currency effect.
// Windows that count up a reward show another value with SetDiamond.
#pragma once

#include "game/player/LargeNum.h"
#include "game/ui/BaseComponent.h"

#include <functional>
#include <memory>
#include <vector>

namespace uikit {
class UiObject;
class UiTween;
} // namespace uikit

namespace Tankorb {

class PlayerGoldDiam : public BaseComponent {
public:
    using Callback = std::function<void()>;

    // Binds to `obj` (may be null), fills the label from the player's balance and shows the bar
    // only if `showDiamond` (`showGold` is accepted and ignored: gold has no balance).
    PlayerGoldDiam(uikit::UiObject* obj, bool showDiamond, bool showGold = false);

    void SetPlayerInfos();
    void SetDiamond(const LargeNum& value);
    void SetGold(const LargeNum& value);
    void SetShow(bool showDiamond, bool showGold = false);
    // Plays "Sound_diamondUp" and "Effect_currencyUp_1" on the icon; `callback` after 0.5 s.
    void ShowEffectDiamond(Callback callback);
    // Flies 30 copies of the picture `objFly` into the bar's icon; `callback` after 1.0 s.
    void flyDiamond(uikit::UiObject* objFly, Callback callback);
    void killAllTweeners();
    void Dispose() override;

    uikit::UiObject* diam = nullptr;
    std::vector<std::shared_ptr<uikit::UiTween>> tweeners;
};

} // namespace Tankorb

// The currency bar: the diamond balance in short form on the label "diam" (its child "icon" is
// the diamond picture), the flight of diamond copies into the bar and the bar's currency effect.
// Windows that count up a reward show another value with SetDiamond.
//
//   goldDiam = AddComp(new PlayerGoldDiam(GetChild("gold_diam"), true));
//   goldDiam->flyDiamond(GetChild("fly"), [this] { goldDiam->ShowEffectDiamond([this] { Close(); }); });
//
// The flight's copies live in the flown picture's parent; the tweens, the pending callbacks, the
// copies still in the air and the effect go with Dispose (or killAllTweeners, which also drops
// the copies and the pending flight callback).
#pragma once

#include "game/player/LargeNum.h"
#include "game/ui/BaseComponent.h"
#include "uikit/UiTimers.h"

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

namespace uikit {
class UiGraph;
class UiObject;
class UiTween;
} // namespace uikit

namespace Tankorb {

class UiGraphEffect;

class PlayerGoldDiam : public BaseComponent {
public:
    using Callback = std::function<void()>;

    // --- the flight (seconds and UI units) ---
    static constexpr int FLY_COPIES = 30;
    static constexpr float FLY_TIME = 0.65f;        // base time of the run into the bar
    static constexpr float FLY_SPREAD_TIME = 0.35f; // the burst out of the picture
    static constexpr float FLY_REFERENCE_EXTRA = 200.0f;
    static constexpr int FLY_SPREAD_MIN = 66; // c of a copy: [66, 200)
    static constexpr int FLY_SPREAD_MAX = 200;
    static constexpr int FLY_SIDEWAYS = 200; // d of a copy: [-200, 200)
    // The bar's currency effect lasts this long before its callback.
    static constexpr float EFFECT_TIME = 0.5f;
    // Side of the graph the effect is shown in, centred on the icon.
    static constexpr float EFFECT_SIZE = 240.0f;

    // Binds to `obj` (may be null), fills the label from the player's balance and shows the bar
    // only if `showDiamond` (`showGold` is accepted and ignored: gold has no balance).
    PlayerGoldDiam(uikit::UiObject* obj, bool showDiamond, bool showGold = false);
    ~PlayerGoldDiam() override;

    void SetPlayerInfos();
    void SetDiamond(const LargeNum& value);
    void SetGold(const LargeNum& value);
    void SetShow(bool showDiamond, bool showGold = false);
    // Plays "Sound_diamondUp" and "Effect_currencyUp_1" on the icon; `callback` after 0.5 s.
    void ShowEffectDiamond(Callback callback);
    // Flies 30 copies of the picture `objFly` into the bar's icon; `callback` after 1.0 s.
    void flyDiamond(uikit::UiObject* objFly, Callback callback);
    // The general form: flies copies of `objFly` into `target`. With a null picture or target
    // nothing flies, and `callback` still runs after 1.0 s.
    void flyDiamond(uikit::UiObject* objFly, uikit::UiObject* target, Callback callback);
    // Stops every tween of the flight where it is and drops its copies and pending callback.
    void killAllTweeners();
    void Dispose() override;

    uikit::UiObject* diam = nullptr;
    std::vector<std::shared_ptr<uikit::UiTween>> tweeners;
    // The copies of the flights, in the order they were made (copy k of a lone flight at index
    // k); those that arrived are hidden until the next flight starts.
    std::vector<std::shared_ptr<uikit::UiObject>> flyCopies;

private:
    struct FlyPlan {
        glm::vec2 endPosition{0.0f};
        glm::vec2 endScale{1.0f};
        float referenceDistance = 0.0f;
    };
    void flyHome(const std::shared_ptr<uikit::UiObject>& copy, const FlyPlan& plan);
    [[nodiscard]] uikit::UiObject* icon() const;

    uikit::TimerId flyTimer_ = 0;
    std::shared_ptr<uikit::UiObject> effectGraph_;
    UiGraphEffect* effects_ = nullptr; // a child component, made with the first effect
    // Expires with the component: loads that answer later check it.
    std::shared_ptr<PlayerGoldDiam*> alive_;
};

} // namespace Tankorb

// The rewarded-video button every reward window uses: bound to a button of the window, hidden
// while its placement is not ready (a readiness watcher, AD_VideoDetectReady, checks at once and,
// after AutoRefresh(), every 2 seconds), and on a tap plays the video and reports whether it was
// watched to the end. With ads disabled the button is always shown and a tap counts as watched at
// once. A watched video adds 1 to the cash layer's count of watched videos while that layer is on.
//
//   btnVideo = AddComp(new AD_VideoButtion(GetChild("btnVideo"), AdNames::VIDEO_BATTLE_SUCC,
//                                          [this](bool watched) { onAdPlayed(watched); }));
//   btnVideo->AutoRefresh();
//
// Callbacks: onAdReady and onAdFinished may close the window that owns this button (and so
// delete the button); the button touches nothing of itself after calling them. A result that
// arrives after the button was disposed is dropped. Errors raised by the owner's handlers are
// logged and swallowed.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectHandle.h"
#include "game/ads/AD_VideoDetectReady.h"
#include "game/ui/BaseComponent.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Tankorb {

class AD_VideoButtion : public BaseComponent {
public:
    using Callback = std::function<void()>;
    using BoolCallback = std::function<void(bool)>;

    // Binds the tap of `obj` (the button; may be null: then nothing is shown or tapped), hides it
    // and checks the placement's readiness at once. `onAdReady` may run inside the constructor.
    AD_VideoButtion(uikit::UiObject* obj, std::string adName, BoolCallback onAdFinished,
                    BoolCallback onAdReady = {}, Callback onClickPre = {});
    ~AD_VideoButtion() override;

    // The watcher exists and its last check said ready.
    [[nodiscard]] bool isReady() const;
    // Checks the readiness every AD_VideoDetectReady::DELAY_TO_CHECK_READY seconds until disposed.
    void AutoRefresh();
    // The button's text.
    void SetTitle(std::string_view value);
    // Shows the effect "Effect_greenButton" / "Effect_yellowButton" in the button's graph "effect".
    void ShowGreenEffect();
    void ShowYellowEffect();
    // Loads the effect through the controller's effect loader and shows a copy of it in the
    // button's child graph "effect" in place of what was there. Nothing without a controller, a
    // graph "effect" or the effect.
    void ShowEffect(const std::string& effectName);

    // The tap: onClickPre, then the video (or, with ads disabled, the reward at once).
    void onClickMe();

    void Dispose() override;

    AD_VideoDetectReady* adReady = nullptr; // a child component
    std::string adName;
    BoolCallback onAdReady;
    BoolCallback onAdFinished;
    Callback onClickPre;
    // A video was started from this button and its result is awaited.
    bool isAdPlay = false;

private:
    void onReady(bool ready);
    void onAdPlayed(bool watched);

    uint64_t clickListener_ = 0;
    // Expires at Dispose: the video result and the effect load hold a weak pointer to it, so a
    // result for a disposed button finds it gone.
    std::shared_ptr<AD_VideoButtion*> alive_;
    // An inactive scene object under which the effect copy stands, out of the cameras' sight (the
    // copy itself is drawn only into the graph). Destroyed with the button.
    engine::ObjectHandle<engine::GameObject> effectHolder_;
};

} // namespace Tankorb

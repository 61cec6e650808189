/*
 * Runs a button that offers a rewarded video. It starts hidden, and readiness reports reach
 * onReady(), which shows or hides it and tells the owner. A click goes to onClickMe(), which opens
 * the video through ADUtils; the result comes back to onAdPlayed(), which restores the time scale,
 * reports to analytics and calls the owner. Effects and video results may arrive after the button
 * is gone, so their callbacks hold weak copies of alive_, which Dispose() resets.
 */
#include "game/ads/AD_VideoButtion.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/ads/ADUtils.h"
#include "game/analytics/GameTJ.h"
#include "game/cash/PlayerCashPoint.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "uikit/UiGraph.h"
#include "uikit/UiObject.h"

#include <exception>
#include <utility>

namespace Tankorb {
namespace {
// Where the effect copy stands in front of the graph's texture camera: about one scene unit then
// fills the graph's height (engine/render/GlRenderTargets.h).
constexpr glm::vec3 kEffectPlacement{0.0f, 0.0f, 3.7f};
} // namespace

AD_VideoButtion::AD_VideoButtion(uikit::UiObject* obj, std::string adName, BoolCallback onAdFinished,
                                 BoolCallback onAdReady, Callback onClickPre)
    : BaseComponent(obj), adName(std::move(adName)), onAdReady(std::move(onAdReady)),
      onAdFinished(std::move(onAdFinished)), onClickPre(std::move(onClickPre)),
      alive_(std::make_shared<AD_VideoButtion*>(this)) {
    if (this->obj)
        clickListener_ = this->obj->onClick([this] { onClickMe(); });
    // Hidden until the detector reports a ready video, so the player is not offered one that
    // cannot open.
    SetVisible(false);
    adReady = AddComp(new AD_VideoDetectReady(
        this->adName, [this](bool ready) { onReady(ready); }, false));
    adReady->checkReady();
}

AD_VideoButtion::~AD_VideoButtion() {
    // The base destructor would dispose too, but only as a BaseComponent: this class's own
    // releases (the click, the effect holder) must run while it is still an AD_VideoButtion.
    if (!hasDispose)
        AD_VideoButtion::Dispose();
}

bool AD_VideoButtion::isReady() const {
    return adReady && adReady->isReady();
}

void AD_VideoButtion::AutoRefresh() {
    if (adReady)
        adReady->AutoRefresh();
}

void AD_VideoButtion::SetTitle(std::string_view value) {
    if (obj)
        obj->setText(value);
}

void AD_VideoButtion::ShowGreenEffect() {
    ShowEffect(std::string(AssetNames::EFFECT_GREEN_BUTTON));
}

void AD_VideoButtion::ShowYellowEffect() {
    ShowEffect(std::string(AssetNames::EFFECT_YELLOW_BUTTON));
}

void AD_VideoButtion::ShowEffect(const std::string& effectName) {
    GameCtrl* ctrl = GameCtrl::inst();
    if (!ctrl || hasDispose)
        return;
    // The prefab is delivered through a callback that may outlive this button, so it captures a
    // weak handle instead of `this`.
    std::weak_ptr<AD_VideoButtion*> alive = alive_;
    ctrl->GetEffectPrefab(effectName, [alive](TemplatePtr effect) {
        const auto self = alive.lock();
        // The lock fails once Dispose() has dropped alive_. It keeps only the small pointer cell
        // alive, not the button itself.
        if (!self || !effect || !engine::Engine::exists())
            return;
        AD_VideoButtion& button = **self;
        // The cast gives null both when there is no child named "effect" and when that child is
        // not a graph; the button then simply has no effect.
        auto* graph = dynamic_cast<uikit::UiGraph*>(button.GetChild("effect"));
        if (!graph)
            return;
        engine::Scene& scene = engine::Engine::get().scene();
        // The holder is made once and reused: a second effect is instantiated under the same
        // object, which Dispose() destroys.
        if (!button.effectHolder_) {
            engine::GameObject& holder = scene.createObject("AD_VideoButtion_effect");
            holder.setActive(false);
            button.effectHolder_ = holder.handle();
        }
        engine::GameObject& copy = scene.instantiate(*effect, button.effectHolder_.get());
        graph->setHeldObject(&copy, true); // destroys the effect shown before
        graph->setHeldPlacement(kEffectPlacement, glm::vec3(1.0f));
    });
}

void AD_VideoButtion::onReady(bool ready) {
    // Exceptions from the owner's handler are logged here and do not reach the detector. The show
    // is then not reported, since that call comes after the handler.
    try {
        SetVisible(ready);
        // Copies: the owner's handler may close the window and delete this button.
        const std::string name = adName;
        const BoolCallback handler = onAdReady;
        if (handler)
            handler(ready);
        if (ready)
            GameTJ::VideoAD_Show(name);
    } catch (const std::exception& e) {
        engine::logf("AD_VideoButtion: onAdReady error: {}", e.what());
    }
}

void AD_VideoButtion::onClickMe() {
    if (hasDispose)
        return;
    try {
        if (onClickPre) {
            // Copied because the handler may delete the button, and with it the onClickPre that
            // would still be running.
            const Callback pre = onClickPre;
            const std::weak_ptr<AD_VideoButtion*> alive = alive_;
            pre();
            if (alive.expired())
                return; // the handler closed the window
        }
        // Must be set before either path below, because onAdPlayed() ignores a result while this
        // flag is false.
        isAdPlay = true;
        // With ads disabled the click counts as a watched video: the owner gets true at once, with
        // no video opened and no play event reported.
        if (!GameCtrl::isAdEnabled) {
            onAdPlayed(true);
            return;
        }
        engine::logf("AD_VideoButtion: onClickMe adName: {}", adName);
        GameTJ::VideoAD_Play(adName);
        // A result that arrives after Dispose() is dropped here, but the sounds still come back,
        // because ADUtils unmutes before it calls this function.
        ADUtils::OpenAdVideo(adName, [alive = std::weak_ptr<AD_VideoButtion*>(alive_)](bool watched) {
            if (const auto self = alive.lock())
                (*self)->onAdPlayed(watched);
        });
    } catch (const std::exception& e) {
        engine::logf("AD_VideoButtion: onClickMe error, adName {}: {}", adName, e.what());
    }
}

void AD_VideoButtion::onAdPlayed(bool watched) {
    // One click accepts one result: the first clears isAdPlay, so a repeated result stops here and
    // cannot reward the player twice.
    if (!isAdPlay)
        return;
    if (engine::Engine::exists())
        engine::Engine::get().time().setTimeScale(1.0); // a battle paused behind the video goes on
    // Everything of this button is done before the owner hears the result: its handler often
    // closes the window, which deletes the button.
    const BoolCallback finished = onAdFinished;
    isAdPlay = false;
    try {
        if (watched) {
            GameTJ::VideoAD_Success(adName);
            // Only watched videos count towards the cash point: with 4 recorded, a watched one
            // stores 5 and a failed one leaves 4.
            if (PlayerCashPoint::isEnabled) {
                PlayerCashPoint& cashPoint = PlayerCashPoint::inst();
                cashPoint.set_videoNums(cashPoint.videoNums() + 1);
            }
        } else {
            GameTJ::VideoAD_Fail(adName);
        }
        if (finished)
            finished(watched);
    } catch (const std::exception& e) {
        engine::logf("AD_VideoButtion: onAdFinished error: {}", e.what());
    }
}

void AD_VideoButtion::Dispose() {
    if (hasDispose)
        return;
    // Dropped first, so that pending effect and video callbacks find the button gone before its
    // parts are released.
    alive_.reset();
    if (obj && clickListener_ != 0)
        obj->removeListener(clickListener_);
    // Zero stands for no listener, matching the test above.
    clickListener_ = 0;
    if (engine::GameObject* holder = effectHolder_.get(); holder && engine::Engine::exists())
        engine::Engine::get().scene().destroy(*holder);
    effectHolder_.reset();
    // The base class goes last, because the steps above still use `obj` and the engine's scene.
    BaseComponent::Dispose();
}

} // namespace Tankorb

#include "game/battle_ui/PauseWin.h"

#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "game/ads/AD_Plaque.h"
#include "game/ads/AdNames.h"
#include "game/events/EventListener.h"
#include "game/events/GameEvents.h"
#include "uikit/UiObject.h"

#include <utility>

namespace Tankorb {

PauseWin::PauseWin(Callback onBack_) : onBack(std::move(onBack_)) {
    AddEventListener(GameEvents::WINDOW_OPENED, EventListener::Of<&PauseWin::onWindowOpened>(this));
    createUI(
        "Tankorb", "PauseWinUI", [this] { onUIComplete(); }, true, false, true);
}

void PauseWin::onUIComplete() {
    if (uikit::UiObject* resume = GetChild("btnResume"))
        resume->onClick([this] { onClickResume(); });
    if (uikit::UiObject* back = GetChild("btnBack"))
        back->onClick([this] { onClickBack(); });

    // Physics, timed calls and time-driven effects of the battle stop.
    if (engine::Engine::exists()) {
        engine::Engine::get().time().setTimeScale(0.0);
        paused_ = true;
    }
    adPlaque = AddComp(new AD_Plaque(std::string(AdNames::PLAQUE_PAUSE_GAME), true));
}

void PauseWin::onWindowOpened(const std::any& sender) {
    const BaseWindow* const* opened = std::any_cast<BaseWindow*>(&sender);
    if (opened == nullptr || *opened == this)
        return; // this window's own opening
    if (AD_Plaque* ad = std::exchange(adPlaque, nullptr))
        ad->CloseAD();
}

void PauseWin::resumeTime() {
    if (AD_Plaque* ad = std::exchange(adPlaque, nullptr))
        ad->CloseAD();
    if (paused_ && engine::Engine::exists())
        engine::Engine::get().time().setTimeScale(1.0);
    paused_ = false;
}

void PauseWin::onClickResume() {
    // A tap during the closing animation (on either button) does nothing more.
    if (isClosing || hasDispose)
        return;
    resumeTime();
    Close();
}

void PauseWin::onClickBack() {
    if (isClosing || hasDispose)
        return;
    resumeTime();
    // The step may leave the scene: a copy, since the window is being disposed.
    const Callback back = onBack;
    Close();
    if (back)
        back();
}

void PauseWin::Dispose() {
    if (hasDispose)
        return;
    resumeTime();
    BaseWindow::Dispose();
}

} // namespace Tankorb

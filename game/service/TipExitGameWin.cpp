/*
 * Keeps at most one exit confirmation open through the static inst, which Show sets and releaseAd
 * clears. Once the UI is ready, the window closes the other native ads and creates its own
 * interstitial. Close and Dispose both run releaseAd first, so Show can open a new confirmation
 * however this one ended.
 */
#include "game/service/TipExitGameWin.h"

#include "engine/core/StaticState.h"
#include "game/ads/ADUtils.h"
#include "game/ads/AD_Plaque.h"
#include "game/ads/AdNames.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "game/events/EventListener.h"
#include "game/events/GameEvents.h"
#include "game/sdk/PlatformUtils.h"
#include "uikit/UiObject.h"

namespace Tankorb {

namespace {
engine::StaticState::Registrar resetInst{[] { TipExitGameWin::inst = nullptr; }};
} // namespace

void TipExitGameWin::Show() {
    if (inst)
        return;
    inst = new TipExitGameWin();
}

TipExitGameWin::TipExitGameWin() {
    AddEventListener(GameEvents::GUIDE_SHOW, EventListener::Of<&TipExitGameWin::onGuideShow>(this));
    createUI_TopTop(
        "Tankorb", "TipExitGameWinUI", [this] { onUIComplete(); }, true, true, true);
}

void TipExitGameWin::onUIComplete() {
    GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_INFORM));
    // The native ads other windows may be showing would cover this one.
    ADUtils::CloseAd(AdNames::YUANS_TX_MSG);
    ADUtils::CloseAd(AdNames::YUANS_MSG);
    ADUtils::CloseAd(AdNames::YUANS_BATTLE_RESULT);
    adPlaque = AddComp(new AD_Plaque(std::string(AdNames::PLAQUE_EXIT_GAME), true));

    if (uikit::UiObject* ok = GetChild("btnOK"))
        ok->onClick([this] {
            Close();
            PlatformUtils::ApplicationExit();
        });
    if (uikit::UiObject* cancel = GetChild("btnCancel"))
        cancel->onClick([this] { Close(); });
}

void TipExitGameWin::onGuideShow() {
    showCloseAnimation = false;
    Close();
}

// Can run twice, from Close and later from Dispose; the second run finds adPlaque already null.
// Comparing inst with this keeps a window that is still closing from clearing the pointer to a
// newer confirmation.
void TipExitGameWin::releaseAd() {
    if (adPlaque) {
        adPlaque->CloseAD();
        adPlaque = nullptr;
    }
    if (inst == this)
        inst = nullptr;
}

void TipExitGameWin::Close() {
    releaseAd();
    BaseWindow::Close();
}

void TipExitGameWin::Dispose() {
    releaseAd();
    BaseWindow::Dispose();
}

} // namespace Tankorb

/*
 * Shows the won amount with a sound and an effect, then closes by itself. The constructor starts
 * the UI, whose completion callback fills the text, loads the effect and starts the timer that
 * leads to finish.
 */
#include "game/cash/HongbaoAwardGoldWin.h"

#include "game/cash/HongbaoEffects.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "uikit/UiObject.h"

#include <fmt/format.h>
#include <utility>

namespace Tankorb {

HongbaoAwardGoldWin::HongbaoAwardGoldWin(int amount_, Callback onClose_)
    : amount(amount_), onClose(std::move(onClose_)) {
    createUI_TopTop(
        "Tankorb", "HongbaoAwardGoldWinUI", [this] { onUIComplete(); }, true, false, false);
}

void HongbaoAwardGoldWin::onUIComplete() {
    GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_INFORM));
    if (uikit::UiObject* text = GetChild("amount"))
        text->setText(fmt::format("x{}", amount));
    effects = AddComp(new HongbaoEffects("HongbaoAwardGoldWin_effect"));
    effects->Load(GetChild("effect"), std::string(EFFECT));
    // The display time counts from the moment the UI is ready, not from construction.
    doOnce(SECONDS_SHOW, [this] { finish(); });
}

void HongbaoAwardGoldWin::finish() {
    // The callback is moved to a local first, so it runs at most once and the call after Close
    // doesn't read a member of the closed window.
    const Callback done = std::exchange(onClose, nullptr);
    Close();
    if (done)
        done();
}

} // namespace Tankorb

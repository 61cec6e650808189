#include "game/cash/HwHongbao_HowToEarnWin.h"

#include "game/cash/HongbaoEffects.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "uikit/UiComponent.h"
#include "uikit/UiObject.h"
#include "uikit/UiTransition.h"

#include <string>

namespace Tankorb {

HwHongbao_HowToEarnWin::HwHongbao_HowToEarnWin() {
    createUI_TopTop(
        "Tankorb", "HwHongbaoHowToEarnWinUI", [this] { onUIComplete(); }, true, false, false);
}

void HwHongbao_HowToEarnWin::onUIComplete() {
    GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_INFORM));
    if (uikit::UiObject* close = GetChild("btnClose"))
        close->onClick([this] { Close(); });
    effects = AddComp(new HongbaoEffects("HwHongbao_HowToEarnWin_effect"));
    effects->Load(GetChild("effect1"), std::string(EFFECT));
    effects->Load(GetChild("effect2"), std::string(EFFECT));
    playPhase(1);
}

void HwHongbao_HowToEarnWin::playPhase(int which) {
    if (hasDispose || !comp)
        return;
    phase = which;
    ++phasesRun;
    const char* lit = which == 1 ? "kuang1_1" : "kuang2_1";
    const char* rest = which == 1 ? "kuang2_2" : "kuang1_2";
    // The lit way was at rest in the other phase.
    if (uikit::UiTransition* before = comp->getTransition(which == 1 ? "kuang1_2" : "kuang2_2"))
        before->stop();
    if (uikit::UiTransition* r = comp->getTransition(rest))
        r->play({}, 0); // at rest until the other phase replaces it
    uikit::UiTransition* l = comp->getTransition(lit);
    if (!l)
        return;
    // The transitions run on the shared timers and stop with the window, so the callback never
    // reaches a disposed page.
    l->play([this, which] { playPhase(which == 1 ? 2 : 1); }, 1);
}

} // namespace Tankorb

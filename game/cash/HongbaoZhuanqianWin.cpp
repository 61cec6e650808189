/*
 * Shows the earn-money window with a sound and two effects, and closes it on "btnClose". The work
 * waits for onUIComplete, because the children it looks up belong to the created UI.
 */
#include "game/cash/HongbaoZhuanqianWin.h"

#include "game/cash/HongbaoEffects.h"
#include "game/core/AssetNames.h"
#include "game/core/GameCtrl.h"
#include "uikit/UiObject.h"

#include <string>

namespace Tankorb {

HongbaoZhuanqianWin::HongbaoZhuanqianWin() {
    createUI_TopTop(
        "Tankorb", "HongbaoZhuanqianWinUI", [this] { onUIComplete(); }, true, false, false);
}

void HongbaoZhuanqianWin::onUIComplete() {
    GameCtrl::PlayShortSound(std::string(AssetNames::SOUND_INFORM));
    if (uikit::UiObject* close = GetChild("btnClose"))
        close->onClick([this] { Close(); });
    // The effects component has to exist before the two Load calls, which both go through it.
    effects = AddComp(new HongbaoEffects("HongbaoZhuanqianWin_effect"));
    effects->Load(GetChild("effect1"), std::string(AssetNames::EFFECT_HB_ZHUANQIAN_1));
    effects->Load(GetChild("effect2"), std::string(AssetNames::EFFECT_HB_ZHUANQIAN_2));
}

} // namespace Tankorb

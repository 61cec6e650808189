/*
 * Builds the two tabs, restores or forces the selected one, and runs the opening movement. The
 * tabs are components of the window and work on their own; what is shared here is the "opt"
 * controller and the stored tab index.
 */
#include "game/menus/TanksWin.h"

#include "game/menus/TanksWin_PaoDan.h"
#include "game/menus/TanksWin_Tank.h"
#include "game/store/GameData.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiEase.h"
#include "uikit/UiTween.h"

#include <algorithm>

namespace Tankorb {

TanksWin::TanksWin(const PlayerPaoDan::Info* info_) : info(info_) {
    createUI(
        "Tankorb", "TanksWinUI", [this] { onUIComplete(); }, true, true, true);
}

void TanksWin::onUIComplete() {
    if (uikit::UiObject* back = GetChild("btnBack"))
        back->onClick([this] { Close(); });

    tankTab = AddComp(new TanksWin_Tank(GetChild("tank")));
    paoDanTab = AddComp(new TanksWin_PaoDan(GetChild("paodan"), info ? info->id : 0));

    opt = comp ? comp->getController("opt") : nullptr;
    if (opt) {
        // A stored value outside the two tabs is pulled into range: 7 becomes 1, -3 becomes 0.
        const int last = std::clamp(GameData::GetInt(KEY_OPT, OPT_TANK), OPT_TANK, OPT_PAODAN);
        opt->setSelectedIndex(info ? OPT_PAODAN : last);
        // Attached after the first selection, so a tab forced by `info` does not replace the
        // stored choice.
        opt->onChanged([](uikit::UiController& c) { GameData::SetInt(KEY_OPT, c.selectedIndex()); });
    }
}

void TanksWin::OnShown() {
    if (!win || hasDispose)
        return;
    const float placeY = win->y();
    win->setPosition(win->x(), placeY - win->height());
    playDropStep(0, placeY);
}

void TanksWin::playDropStep(size_t step, float placeY) {
    if (step >= animPosY.size()) {
        tweenerAnim.reset();
        if (callbackOpenAnimShowed)
            callbackOpenAnimShowed();
        return;
    }
    // Each target is measured from the fixed placeY, not from where the last step ended. With
    // placeY 100 and height 800 the window starts at -700 and stops at 100, 20, 60 and 100.
    const glm::vec2 to{win->x(), placeY + animPosY[step] * win->height()};
    tweenerAnim = uikit::UiTween::to(*win, uikit::UiTween::Property::Position, to, animTimes[step]);
    tweenerAnim->setEase(uikit::UiEase::Linear).onComplete([this, step, placeY] {
        playDropStep(step + 1, placeY);
    });
}

} // namespace Tankorb

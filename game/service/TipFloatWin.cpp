#include "game/service/TipFloatWin.h"

#include "uikit/UiComponent.h"
#include "uikit/UiObject.h"
#include "uikit/UiTransition.h"

#include <utility>

namespace Tankorb {

TipFloatWin::TipFloatWin(std::string content_, float staySeconds_)
    : content(std::move(content_)), staySeconds(staySeconds_ < 0.0f ? STAY_SECONDS : staySeconds_) {
    // Not modal (the shade stays hidden, touches pass to what lies below) and without the
    // opening and closing scale animations: the tip only fades out.
    createUI_TopTop(
        "Tankorb", "TipFloatWinUI", [this] { onUIComplete(); }, false, false, false);
}

void TipFloatWin::onUIComplete() {
    uikit::UiObject* tip = GetChild("tip");
    if (content.empty() || !tip) {
        Close();
        return;
    }
    tip->setText(content);
    doOnce(staySeconds, [this] { onStayOver(); });
}

void TipFloatWin::onStayOver() {
    auto* view = mainView ? mainView->as<uikit::UiComponent>() : nullptr;
    uikit::UiTransition* hide = view ? view->getTransition("hide") : nullptr;
    if (!hide) {
        Close();
        return;
    }
    // The transition runs under mainView: disposing the window stops it, so the callback never
    // reaches a disposed tip.
    hide->play([this] { Close(); });
}

} // namespace Tankorb

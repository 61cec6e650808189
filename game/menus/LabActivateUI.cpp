#include "game/menus/LabActivateUI.h"

#include "uikit/UiComponent.h"
#include "uikit/UiTransition.h"

#include <utility>

namespace Tankorb {

LabActivateUI::LabActivateUI(std::function<void()> onFinish_) : onFinish(std::move(onFinish_)) {
    createUIAsync("Tankorb", "LabActivateUI", [this] { onUIComplete(); });
}

LabActivateUI::~LabActivateUI() {
    if (!hasDispose)
        LabActivateUI::Dispose();
}

void LabActivateUI::onUIComplete() {
    uikit::UiTransition* t0 = comp ? comp->getTransition("t0") : nullptr;
    if (!t0) {
        finish(); // nothing to play: the activation goes on at once
        return;
    }
    t0->play([this] { finish(); }, 1);
}

void LabActivateUI::finish() {
    if (hasDispose)
        return;
    // The callback usually closes the owner, which deletes this overlay: a copy, run last.
    const std::function<void()> done = std::move(onFinish);
    onFinish = nullptr;
    Dispose();
    if (done)
        done();
}

} // namespace Tankorb

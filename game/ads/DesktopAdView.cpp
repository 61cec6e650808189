/*
 * Builds one of two UI components according to the ad's kind, then fills in its page, its name and
 * either a close button or a rectangle. After that the view is passive: countdown and position are
 * pushed in from outside, and a tap on close is handed to onClose. The view ends through
 * dismiss(), which disposes it at once and leaves the deletion for later.
 */
#include "game/ads/DesktopAdView.h"

#include "game/ui/LayerManager.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiObject.h"
#include "uikit/UiRoot.h"

#include <string>
#include <utility>

namespace Tankorb {

DesktopAdView::DesktopAdView(std::string adName, Kind kind, float x, float y, float width, float height)
    : AdPresentation(kind), adName(std::move(adName)) {
    const bool fullScreen = kind == Kind::Video || kind == Kind::Interstitial;
    createUIAsync(PACKAGE, fullScreen ? FULL_SCREEN_UI : AREA_UI, Callback{}, false, LayerManager::TopTop,
                  fullScreen);
    // Binding happens only here, so it needs the UI object to exist as soon as the creation call
    // returns.
    if (!mainView)
        return;
    if (fullScreen)
        bindFullScreen();
    else
        bindArea(x, y, width, height);
}

void DesktopAdView::bindFullScreen() {
    if (uikit::UiController* page = comp ? comp->getController("kind") : nullptr)
        page->setSelectedPage(kind == Kind::Video ? "video" : "plaque");
    if (uikit::UiObject* name = GetChild("adName"))
        name->setText(adName);
    // onClose is read at the tap and not captured now, so a handler assigned after construction
    // still works, and an empty one makes the tap do nothing.
    if (uikit::UiObject* close = GetChild("btnClose"))
        close->onClick([this] {
            // A copy: the handler usually deletes this view.
            if (auto handler = onClose)
                handler();
        });
}

void DesktopAdView::bindArea(float x, float y, float width, float height) {
    mainView->setTouchable(false);
    if (uikit::UiController* page = comp ? comp->getController("kind") : nullptr)
        page->setSelectedPage(kind == Kind::Banner ? "banner" : "native");
    if (uikit::UiObject* name = GetChild("adName"))
        name->setText(adName);
    if (kind == Kind::Banner) {
        // A banner ignores the rectangle passed in. With a root of 1080 x 1920 it gets y = 1920 -
        // 120 = 1800, the full width of 1080 and a height of 120.
        const glm::vec2 root = uikit::UiRoot::inst().size();
        SetRect(0.0f, root.y - BANNER_HEIGHT, root.x, BANNER_HEIGHT);
    } else {
        SetRect(x, y, width, height);
    }
}

void DesktopAdView::SetCountdown(int seconds) {
    // Skips rewriting the label when the number has not changed. The field starts at -1, so a
    // first value of 0 is still shown.
    if (seconds == countdown_)
        return;
    // Kept even when there is no label, so countdown() reports the value without any UI.
    countdown_ = seconds;
    if (uikit::UiObject* label = GetChild("countdown"))
        label->setText(std::to_string(seconds));
}

void DesktopAdView::SetRect(float x, float y, float width, float height) {
    if (!mainView)
        return;
    mainView->setPosition(x, y);
    mainView->setSize(width, height);
}

void DesktopAdView::dismiss() {
    // Disposed now, deleted later: the close button's handler may be running.
    Dispose();
    // The unique_ptr takes ownership of this object, so the view must have been created with new
    // and must have no other owner that deletes it.
    BaseComponent::DeleteLater(std::unique_ptr<BaseComponent>(this));
}

} // namespace Tankorb

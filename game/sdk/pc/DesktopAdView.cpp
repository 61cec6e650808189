/*
 * Builds the on-screen placeholder for one ad from a UI package. The constructor creates one of
 * two components, full-screen for videos and interstitials or an area for banners and native ads,
 * and then one bind method fills in the name, picks the page that matches the kind and sets up the
 * close button or the rectangle. SetCountdown() then updates the number shown.
 */
#include "game/sdk/pc/DesktopAdView.h"

#include "game/ads/AdNames.h"
#include "game/ui/LayerManager.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiObject.h"
#include "uikit/UiRoot.h"

#include <array>
#include <string>
#include <utility>

namespace Qs {
namespace {
using Tankorb::AdNames;

constexpr std::array<std::string_view, 7> kInterstitials{
    AdNames::PLAQUE_LEVEL_FAIL,    AdNames::PLAQUE_LEVEL_WIN, AdNames::PLAQUE_EXIT_GAME,
    AdNames::PLAQUE_PAUSE_GAME,    AdNames::PLAQUE_TZ_SUCC,   AdNames::PLAQUE_TZ_FAIL,
    AdNames::PLAQUE_ENDLESS_RESULT};
constexpr std::array<std::string_view, 3> kNatives{AdNames::YUANS_BATTLE_RESULT, AdNames::YUANS_MSG,
                                                   AdNames::YUANS_TX_MSG};

template <size_t N>
bool contains(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::string_view n : names)
        if (n == name)
            return true;
    return false;
}
} // namespace

// Tests the same lists in the same order as AdPresentation::KindOf, so a new placement has to go
// into both for the two to agree.
DesktopAdView::Kind DesktopAdView::KindOf(std::string_view adName) {
    if (adName == AdNames::BANNER_BANNER)
        return Kind::Banner;
    if (contains(kInterstitials, adName))
        return Kind::Interstitial;
    if (contains(kNatives, adName))
        return Kind::Native;
    return Kind::Video;
}

DesktopAdView::DesktopAdView(std::string adName, Kind kind, float x, float y, float width, float height)
    : adName(std::move(adName)), kind(kind) {
    const bool fullScreen = kind == Kind::Video || kind == Kind::Interstitial;
    createUIAsync(PACKAGE, fullScreen ? FULL_SCREEN_UI : AREA_UI, Callback{}, false,
                  Tankorb::LayerManager::TopTop, fullScreen);
    // Without a main view there is nothing to bind, and the object stays an empty shell.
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
    // onClose is read at the tap, so it may be assigned after construction; while it is empty a
    // tap does nothing.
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
        // The banner ignores the rectangle passed in: it spans the root's width, and its top lies
        // BANNER_HEIGHT above the root's bottom edge.
        const glm::vec2 root = uikit::UiRoot::inst().size();
        SetRect(0.0f, root.y - BANNER_HEIGHT, root.x, BANNER_HEIGHT);
    } else {
        SetRect(x, y, width, height);
    }
}

void DesktopAdView::SetCountdown(int seconds) {
    // A caller may report every frame; the label's text is set only when the whole second changes.
    if (seconds == countdown_)
        return;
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

} // namespace Qs

// What the desktop SDK shows for an ad that its configuration makes ready, so that a player (or a
// screenshot) sees each placement as what it is (made through Qs::ADPc::presentAd, which the
// start-up unit points here):
//   Video         a full-screen placeholder on the UI layer "TopTop" with a countdown; it takes
//                 every tap, as a device's video covers the game.
//   Interstitial  the same placeholder, titled as an interstitial, with a close button.
//   Banner        a labelled strip across the foot of the screen.
//   Native        a labelled area over the rectangle the game reserved.
// Banners and native areas take no taps (there is no ad behind them to click). The components
// are "DesktopVideoUI" and "DesktopAdAreaUI" of the package "Tankorb"; without them the view has
// no UI object and shows nothing (the ad still runs its course in ADPc).
#pragma once

#include "game/sdk/pc/AdPresentation.h"
#include "game/ui/BaseSprite.h"

#include <string>

namespace Tankorb {

class DesktopAdView : public BaseSprite, public Qs::AdPresentation {
public:
    static constexpr const char* PACKAGE = "Tankorb";
    static constexpr const char* FULL_SCREEN_UI = "DesktopVideoUI";
    static constexpr const char* AREA_UI = "DesktopAdAreaUI";
    // Height of the banner strip in UI units.
    static constexpr float BANNER_HEIGHT = 120.0f;

    // Creates the view on "TopTop": full screen for videos and interstitials, the foot of the
    // root for a banner, and for a native ad the rectangle `x, y, width, height` (UI units, root
    // coordinates).
    DesktopAdView(std::string adName, Kind kind, float x = 0.0f, float y = 0.0f, float width = 0.0f,
                  float height = 0.0f);

    void SetCountdown(int seconds) override;
    [[nodiscard]] int countdown() const override { return countdown_; }
    // Moves a banner or native area.
    void SetRect(float x, float y, float width, float height);

    const std::string adName;

private:
    void dismiss() override;
    void bindFullScreen();
    void bindArea(float x, float y, float width, float height);

    int countdown_ = -1;
};

} // namespace Tankorb

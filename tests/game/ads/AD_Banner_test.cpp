// AD_Banner on the desktop SDK: the battle banner is shown (a strip on "TopTop") and hidden, and it
// does not open while ads are removed or disabled or a tutorial overlay is showing.
#include "support/AdFixture.h"

#include "game/ads/AD_Banner.h"
#include "game/ads/AdNames.h"
#include "game/ads/DesktopAdView.h"
#include "game/core/GameCtrl.h"
#include "game/sdk/ADManager.h"
#include "game/sdk/pc/ADPc.h"
#include "game/startup/GameStartup.h"
#include "uikit/UiComponent.h"

#include <memory>
#include <string>
#include <vector>

using Tankorb::AD_Banner;
using Tankorb::AdNames;
using Tankorb::GameCtrl;

namespace {

// Held as a std::string because the constructor, the ready list and the view lookup share this
// placement name.
const std::string kBanner(AdNames::BANNER_BANNER);

class AD_BannerTest : public testsupport::AdFixture {
protected:
    // The base fixture goes first. Install supplies the game's own ad views, which shownBanner
    // depends on, and the banner is then declared ready.
    void SetUp() override {
        AdFixture::SetUp();
        Tankorb::GameStartup::Install(); // the game's desktop ad views
        desktopAds({kBanner});
    }
    // Returns null when no view is open for the placement, and also when the view is of another
    // type. The reference cast to ADPc throws std::bad_cast if another SDK is active, so a wrong
    // setup does not pass as a closed banner.
    Tankorb::DesktopAdView* shownBanner() {
        return dynamic_cast<Tankorb::DesktopAdView*>(
            dynamic_cast<Qs::ADPc&>(*Qs::ADManager::Instance()->Interface()).ViewOf(kBanner));
    }
};

TEST_F(AD_BannerTest, TheBannerIsShownAtTheFootAndHiddenAgain) {
    AD_Banner banner(kBanner);
    EXPECT_EQ(shownBanner(), nullptr) << "not before ShowAD";
    banner.ShowAD();
    Tankorb::DesktopAdView* view = shownBanner();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->mainView, nullptr);
    // The lower edge must meet the root's lower edge exactly, whatever height the strip has.
    EXPECT_EQ(view->mainView->y() + view->mainView->height(), root().size().y);
    EXPECT_TRUE(logged("ADUtils: OpenAd->adName is banner"));
    gameSeconds(5.0);
    EXPECT_NE(shownBanner(), nullptr) << "a banner stays";

    banner.CloseAD();
    EXPECT_EQ(shownBanner(), nullptr);
    EXPECT_EQ(layerChildren("TopTop"), 0);
}

TEST_F(AD_BannerTest, ShowAdImmediateShowsItInTheConstructor) {
    AD_Banner banner(kBanner, true);
    EXPECT_NE(shownBanner(), nullptr);
    EXPECT_EQ(AD_Banner().adName, "") << "no placement unless given";
}

// One combination of the three conditions that can block the banner, with the expected outcome.
struct GateCase {
    const char* name;
    bool removed;
    bool adEnabled;
    bool tutorialShowing;
    bool opens;
};

TEST_F(AD_BannerTest, TheBannerStaysClosedWhileAdsAreRemovedOrDisabledOrATutorialOverlayShows) {
    const std::vector<GateCase> cases{
        {"nothing in the way", false, true, false, true},
        {"ads removed", true, true, false, false},
        {"ads disabled", false, false, false, false},
        {"tutorial overlay", false, true, true, false},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows share one log, and the first row writes the OpenAd line; without clearing, the
        // blocked rows would find it and fail.
        clearLog();
        GameCtrl::set_isRemoveAD(c.removed);
        GameCtrl::isAdEnabled = c.adEnabled;
        // Created in every row so that the dispose at the end needs no condition; it goes on the
        // "Guide" layer just for the tutorial row.
        auto overlay = std::make_shared<uikit::UiComponent>();
        if (c.tutorialShowing)
            layer("Guide").addChild(overlay);
        AD_Banner banner(kBanner);
        banner.ShowAD();
        EXPECT_EQ(shownBanner() != nullptr, c.opens);
        EXPECT_EQ(logged("ADUtils: OpenAd->adName is banner"), c.opens);
        // Also runs in rows where nothing opened, so closing a banner that was never shown has to
        // be harmless.
        banner.CloseAD();
        overlay->dispose();
    }
}

} // namespace

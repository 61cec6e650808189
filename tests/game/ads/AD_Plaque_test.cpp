// AD_Plaque on the desktop SDK: the interstitial mutes the game while it is up and CloseAD gives
// the sound back; it does not open while ads are removed or disabled (a tutorial overlay does not
// stop it).
#include "support/AdFixture.h"

#include "engine/audio/AudioSource.h"
#include "game/ads/AD_Plaque.h"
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

using Tankorb::AD_Plaque;
using Tankorb::AdNames;
using Tankorb::GameCtrl;

namespace {

const std::string kPlaque(AdNames::PLAQUE_LEVEL_WIN);

// Adds a music source to the ad fixture, because an interstitial is judged by two effects that
// must agree: its view being open and the game being silent.
class AD_PlaqueTest : public testsupport::AdFixture {
protected:
    void SetUp() override {
        AdFixture::SetUp();
        Tankorb::GameStartup::Install(); // the game's desktop ad views
        desktopAds({kPlaque});
        music = &scene().createObject("music").addBehaviour<engine::AudioSource>();
    }
    // Looks the view up by placement; null stands for closed, while an SDK other than the desktop
    // one throws.
    Tankorb::DesktopAdView* shownPlaque() {
        return dynamic_cast<Tankorb::DesktopAdView*>(
            dynamic_cast<Qs::ADPc&>(*Qs::ADManager::Instance()->Interface()).ViewOf(kPlaque));
    }
    // Owned by the scene object made in SetUp, so it is not deleted here.
    engine::AudioSource* music = nullptr;
};

TEST_F(AD_PlaqueTest, TheInterstitialMutesTheGameUntilTheWindowClosesIt) {
    // The true argument opens it during construction, so view and muting are both checked without
    // a ShowAD call.
    AD_Plaque plaque(kPlaque, true);
    Tankorb::DesktopAdView* view = shownPlaque();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->kind, Qs::AdPresentation::Kind::Interstitial);
    EXPECT_TRUE(music->mute());

    plaque.CloseAD();
    EXPECT_EQ(shownPlaque(), nullptr);
    EXPECT_FALSE(music->mute());
    EXPECT_TRUE(logged("ADUtils: CloseAd->adName is level_win"));
}

// One combination of conditions; opens is the expected answer for the view and for the muting.
struct GateCase {
    const char* name;
    bool removed;
    bool adEnabled;
    bool tutorialShowing;
    bool opens;
};

TEST_F(AD_PlaqueTest, TheInterstitialStaysClosedAndSilentNothingWhileAdsAreRemovedOrDisabled) {
    const std::vector<GateCase> cases{
        {"nothing in the way", false, true, false, true},
        {"tutorial overlay does not stop it", false, true, true, true},
        {"ads removed", true, true, false, false},
        {"ads disabled", false, false, false, false},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameCtrl::set_isRemoveAD(c.removed);
        GameCtrl::isAdEnabled = c.adEnabled;
        auto overlay = std::make_shared<uikit::UiComponent>();
        if (c.tutorialShowing)
            layer("Guide").addChild(overlay);
        AD_Plaque plaque(kPlaque);
        plaque.ShowAD();
        EXPECT_EQ(shownPlaque() != nullptr, c.opens);
        // Muting must follow the opening exactly: a blocked interstitial that still muted would
        // leave the game silent with nothing on screen.
        EXPECT_EQ(music->mute(), c.opens);
        plaque.CloseAD();
        // Holds for blocked rows too, where CloseAD is called without an open ad.
        EXPECT_FALSE(music->mute());
        // The overlay row is not the last one here, so its component is disposed before the next
        // combination is tried.
        overlay->dispose();
    }
}

} // namespace

// AD_YuanSheng on the desktop SDK: the edition picks "ad0" or "ad1", the native ad opens over the
// chosen child's "area" in root coordinates, and it stays closed while ads are removed or disabled
// or a window shows on "Top" or "Guide".
#include "support/AdFixture.h"

#include "game/ads/AD_YuanSheng.h"
#include "game/ads/AdNames.h"
#include "game/ads/DesktopAdView.h"
#include "game/core/GameCtrl.h"
#include "game/sdk/ADManager.h"
#include "game/sdk/pc/ADPc.h"
#include "game/startup/GameStartup.h"
#include "uikit/UiComponent.h"
#include "uikit/UiObject.h"

#include <memory>
#include <string>
#include <vector>

using Tankorb::AD_YuanSheng;
using Tankorb::AdNames;
using Tankorb::GameCtrl;

namespace {

// Builds an ad area from the package, lets AD_YuanSheng open its native ad, and then looks the
// view up in the desktop SDK by placement name, where null means closed. Setup installs the game's
// ad views, marks the placement ready and loads the package before a test creates its objects. One
// test compares the view's rectangle with the chosen child's area, another tries flags and busy
// layers in turn. Both close the ad at the end of a case, so the next lookup does not find an old
// view.
const std::string kNative(AdNames::YUANS_BATTLE_RESULT);

class AD_YuanShengTest : public testsupport::AdFixture {
protected:
    void SetUp() override {
        AdFixture::SetUp();
        Tankorb::GameStartup::Install(); // the game's desktop ad views
        desktopAds({kNative});
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // the package's components.
        ASSERT_TRUE(Tankorb::BaseSprite::LoadPackage("Tankorb"));
    }
    // The reference cast throws std::bad_cast if the SDK's interface is not the desktop one; the
    // pointer cast gives null for no view as well as for a view of another type.
    Tankorb::DesktopAdView* shown() {
        return dynamic_cast<Tankorb::DesktopAdView*>(
            dynamic_cast<Qs::ADPc&>(*Qs::ADManager::Instance()->Interface()).ViewOf(kNative));
    }
    // The ad area inside a window body that is not at the root's origin.
    uikit::UiObject* adArea() {
        auto body = std::make_shared<uikit::UiComponent>();
        body->setPosition(40.0f, 500.0f);
        body->setSize(670.0f, 700.0f);
        layer("Window").addChild(body);
        uikit::UiObjectPtr area = uikit::UiPackage::createObject("Tankorb", "AD_YuanShengUI");
        EXPECT_NE(area, nullptr);
        // Inside the body at (40, 500) this comes to (30, 800) in the layer, before the chosen
        // child's own offset is added.
        area->setPosition(-10.0f, 300.0f);
        return body->addChild(area);
    }
};

TEST_F(AD_YuanShengTest, TheEditionChoosesTheChildAndTheAdCoversItsAreaInRootCoordinates) {
    struct Case {
        const char* name;
        bool overseas;
        const char* used;
        const char* hidden;
    };
    const std::vector<Case> cases{{"home edition", false, "ad0", "ad1"}, {"overseas", true, "ad1", "ad0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameCtrl::isOverSeaVersion = c.overseas;
        // A new object for each edition, so the child hidden for the one before does not stay
        // hidden.
        uikit::UiObject* obj = adArea();
        AD_YuanSheng ad(obj, kNative);
        auto* holder = obj->as<uikit::UiComponent>();
        ASSERT_EQ(ad.ad, holder->getChild(c.used));
        EXPECT_TRUE(ad.ad->visible());
        EXPECT_FALSE(holder->getChild(c.hidden)->visible());

        // Without the third constructor argument the ad is opened by hand; the next test passes
        // true and expects it open right after construction.
        ad.ShowAD();
        uikit::UiObject* area = ad.ad->as<uikit::UiComponent>()->getChild("area");
        const glm::vec2 expected = area->localToGlobal({0.0f, 0.0f});
        ASSERT_NE(shown(), nullptr);
        ASSERT_NE(shown()->mainView, nullptr);
        // Were the two points equal, a view placed at the unconverted local position would pass
        // the next check too.
        EXPECT_NE(expected, area->position()) << "the fixture puts the area away from the root's origin";
        EXPECT_EQ(shown()->mainView->position(), expected);
        EXPECT_EQ(shown()->mainView->size(), area->size());
        ad.CloseAD();
        EXPECT_EQ(shown(), nullptr);
    }
}

TEST_F(AD_YuanShengTest, ItStaysClosedWhileAdsAreRemovedOrDisabledOrAWindowShowsAboveTheWindows) {
    struct Case {
        const char* name;
        bool removed;
        bool adEnabled;
        const char* busyLayer; // a window showing there, or null
        bool opens;
    };
    const std::vector<Case> cases{
        {"nothing in the way", false, true, nullptr, true},
        {"a window on TopTop does not count", false, true, "TopTop", true},
        {"ads removed", true, true, nullptr, false},
        {"ads disabled", false, false, nullptr, false},
        {"a window on Top", false, true, "Top", false},
        {"a tutorial overlay on Guide", false, true, "Guide", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flags and the busy window must be in place before the ad is built, since it tries to
        // open while being constructed.
        GameCtrl::set_isRemoveAD(c.removed);
        GameCtrl::isAdEnabled = c.adEnabled;
        auto busy = std::make_shared<uikit::UiComponent>();
        if (c.busyLayer)
            layer(c.busyLayer).addChild(busy);
        AD_YuanSheng ad(adArea(), kNative, true);
        EXPECT_EQ(shown() != nullptr, c.opens);
        ad.CloseAD();
        // Takes the window away again, so that one left on Top or Guide cannot decide a later row.
        busy->dispose();
    }
}

TEST_F(AD_YuanShengTest, TheAreasCaptionFitsInBothLanguages) {
    expectTextsFitInBothLanguages({"AD_YuanSheng_ad"});
}

} // namespace

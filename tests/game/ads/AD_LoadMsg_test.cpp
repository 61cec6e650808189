// AD_LoadMsg on the desktop SDK: the native ad opens over the marker's rectangle (its box within
// its parent, in UI units against the root's size), unless ads are removed.
#include "support/AdFixture.h"

#include "game/ads/AD_LoadMsg.h"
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

using Tankorb::AD_LoadMsg;
using Tankorb::AdNames;
using Tankorb::GameCtrl;

namespace {

const std::string kNative(AdNames::YUANS_MSG);

// The tests place a marker in a window, let AD_LoadMsg turn its box into a native ad, and read the
// rectangle back from the desktop view.
class AD_LoadMsgTest : public testsupport::AdFixture {
protected:
    void SetUp() override {
        AdFixture::SetUp();
        Tankorb::GameStartup::Install(); // the game's desktop ad views
        // Both placements used below are made ready, so a closed ad in these tests comes from the
        // gate or the absent marker, not from readiness.
        desktopAds({kNative, std::string(AdNames::YUANS_TX_MSG)});
        ADManagerScreen();
    }
    // Gives the SDK a fixed 1080 by 1920 screen, so the placement does not depend on the machine
    // that runs the test.
    static void ADManagerScreen() {
        Qs::ADManager::SetScreenSize([] { return std::pair<int, int>(1080, 1920); });
    }
    // Null means no desktop view is open under that name; a different active SDK throws from the
    // reference cast instead.
    Tankorb::DesktopAdView* shown(const std::string& name) {
        return dynamic_cast<Tankorb::DesktopAdView*>(
            dynamic_cast<Qs::ADPc&>(*Qs::ADManager::Instance()->Interface()).ViewOf(name));
    }
    // A full-screen window component holding the marker, as a message window has it.
    uikit::UiObject* marker(float x, float y, bool anchoredAtCentre) {
        // The layer and the window hold the shared pointers after this function returns, so the
        // raw marker pointer handed back stays usable while the window is in the tree.
        auto window = std::make_shared<uikit::UiComponent>();
        window->setSize(root().size());
        layer("Window").addChild(window);
        uikit::UiObjectPtr slot = uikit::UiPackage::createObject("Tankorb", "AD_LoadMsgUI");
        EXPECT_NE(slot, nullptr);
        if (anchoredAtCentre)
            slot->setPivot(0.5f, 0.5f, true);
        slot->setPosition(x, y);
        return window->addChild(slot);
    }
    // The vector packs x, y, width and height in that order. One unit of tolerance leaves room for
    // rounding. A failed ASSERT leaves just this helper, and the calling test goes on.
    static void expectRect(const Tankorb::DesktopAdView* view, glm::vec4 rect) {
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->mainView, nullptr);
        EXPECT_NEAR(view->mainView->x(), rect.x, 1.0f);
        EXPECT_NEAR(view->mainView->y(), rect.y, 1.0f);
        EXPECT_NEAR(view->mainView->width(), rect.z, 1.0f);
        EXPECT_NEAR(view->mainView->height(), rect.w, 1.0f);
    }
};

TEST_F(AD_LoadMsgTest, TheNativeAdCoversTheMarkersBox) {
    struct Case {
        const char* name;
        float x, y;
        bool anchored;
        glm::vec4 rect;
    };
    // Both rows describe the same box. The marker is 640 by 300, so a centre at 375, 950 gives 375
    // - 320 = 55 and 950 - 150 = 800, the top-left corner of the first row.
    const std::vector<Case> cases{
        {"top-left position", 55.0f, 800.0f, false, {55.0f, 800.0f, 640.0f, 300.0f}},
        {"position names the centre", 375.0f, 950.0f, true, {55.0f, 800.0f, 640.0f, 300.0f}},
    };
    // The marker is created from this package, so it must be loaded before marker() is called.
    ASSERT_TRUE(Tankorb::BaseSprite::LoadPackage("Tankorb"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Passing true opens the ad in the constructor; no ShowAD call follows.
        AD_LoadMsg ad(marker(c.x, c.y, c.anchored), true);
        EXPECT_EQ(ad.adName, "load_msg") << "the default placement";
        expectRect(shown(kNative), c.rect);
        ad.CloseAD();
        EXPECT_EQ(shown(kNative), nullptr);
    }
}

TEST_F(AD_LoadMsgTest, OnlyRemovedAdsKeepItClosed) {
    struct Case {
        const char* name;
        bool removed;
        bool adEnabled;
        bool opens;
    };
    // The middle row sets this ad apart from the banner: isAdEnabled being false does not close
    // it.
    const std::vector<Case> cases{
        {"ads on", false, true, true},
        {"ads disabled: still shown", false, false, true},
        {"ads removed", true, true, false},
    };
    ASSERT_TRUE(Tankorb::BaseSprite::LoadPackage("Tankorb"));
    const std::string name(AdNames::YUANS_TX_MSG);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameCtrl::set_isRemoveAD(c.removed);
        GameCtrl::isAdEnabled = c.adEnabled;
        // Built with false and an explicit placement, so the ad opens through ShowAD and under the
        // given name, not the default one.
        AD_LoadMsg ad(marker(55.0f, 800.0f, false), false, name);
        ad.ShowAD();
        EXPECT_EQ(shown(name) != nullptr, c.opens);
        ad.CloseAD();
    }
}

TEST_F(AD_LoadMsgTest, WithoutAMarkerNothingOpens) {
    // Opening at once is requested and the placement is ready, so the absent marker is the one
    // thing that keeps the ad closed.
    AD_LoadMsg ad(nullptr, true);
    EXPECT_EQ(shown(kNative), nullptr);
}

} // namespace

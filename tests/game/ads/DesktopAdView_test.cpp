// DesktopAdView: what each placement name is taken for, and how each kind looks on "TopTop" with
// the package's components (full screen and taking taps, or a labelled area that takes none).
#include "support/AdFixture.h"

#include "game/ads/AdNames.h"
#include "game/ads/DesktopAdView.h"
#include "uikit/UiComponent.h"
#include "uikit/UiController.h"
#include "uikit/UiObject.h"

#include <string>
#include <string_view>
#include <vector>

using Tankorb::DesktopAdView;
using Kind = Qs::AdPresentation::Kind;
using Tankorb::AdNames;

namespace {

// Covers the desktop ads in two steps: first the mapping from placement name to kind, a plain
// function that needs no UI, then real views built on the UI root. The view tests pass the kind in
// themselves, so they do not depend on the mapping. They read the view's children by name for
// texts and visibility, and ask the root's hitTest whether a tap is taken or falls through. A view
// puts itself on its layer when constructed and leaves it on Dispose.
class DesktopAdViewTest : public testsupport::AdFixture {};

// It has a suite name of its own because GoogleTest does not allow TEST and TEST_F in one suite.
TEST(DesktopAdViewKindTest, EachPlacementOfTheGameIsShownAsWhatItIs) {
    struct Case {
        std::string_view name;
        Kind kind;
    };
    // Similar names must not be confused: "level_win" is an interstitial, while "level_win_mfzs"
    // and the unknown "level_win_x" are videos, so matching by prefix would fail here.
    const std::vector<Case> cases{
        {AdNames::BANNER_BANNER, Kind::Banner},
        {AdNames::PLAQUE_LEVEL_FAIL, Kind::Interstitial},
        {AdNames::PLAQUE_LEVEL_WIN, Kind::Interstitial},
        {AdNames::PLAQUE_EXIT_GAME, Kind::Interstitial},
        {AdNames::PLAQUE_PAUSE_GAME, Kind::Interstitial},
        {AdNames::PLAQUE_TZ_SUCC, Kind::Interstitial},
        {AdNames::PLAQUE_TZ_FAIL, Kind::Interstitial},
        {AdNames::PLAQUE_ENDLESS_RESULT, Kind::Interstitial},
        {AdNames::YUANS_BATTLE_RESULT, Kind::Native},
        {AdNames::YUANS_MSG, Kind::Native},
        {AdNames::YUANS_TX_MSG, Kind::Native},
        {AdNames::VIDEO_BATTLE_SUCC, Kind::Video},
        {AdNames::VIDEO_TANK_FREE_USE, Kind::Video},
        {AdNames::VIDEO_CASH_UNLOCK_TANK, Kind::Video},
        {AdNames::VIDEO_CASH_ENDLESS_EACH_NEW_SCORE, Kind::Video},
        {"level_win_x", Kind::Video}, // unknown names are taken for videos, which must answer
        {"", Kind::Video},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(Qs::AdPresentation::KindOf(c.name), c.kind);
    }
}

TEST_F(DesktopAdViewTest, FullScreenViewsCoverTheRootTakeTapsAndShowTheirKind) {
    struct Case {
        const char* name;
        Kind kind;
        const char* title;      // the title shown
        const char* otherTitle; // the one hidden
        // Only the interstitial offers a close button from the start; the video row expects it
        // hidden.
        bool closeButton;
    };
    const std::vector<Case> cases{
        {"level_win_mfzs", Kind::Video, "titleVideo", "titlePlaque", false},
        {"level_win", Kind::Interstitial, "titlePlaque", "titleVideo", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DesktopAdView view(c.name, c.kind);
        ASSERT_NE(view.mainView, nullptr);
        EXPECT_EQ(view.mainView->parent(), &layer("TopTop"));
        EXPECT_EQ(view.mainView->size(), root().size());
        EXPECT_EQ(view.GetChild("adName")->text(), c.name);
        EXPECT_TRUE(view.GetChild(c.title)->shown());
        // Checking the hidden title too catches a view that shows both at once.
        EXPECT_FALSE(view.GetChild(c.otherTitle)->shown());
        EXPECT_EQ(view.GetChild("btnClose")->shown(), c.closeButton);
        uikit::UiObject* hit = root().hitTest({375.0f, 100.0f});
        ASSERT_NE(hit, nullptr) << "the view swallows taps";
        // The tap may land on a child of the view, so the test asks for descent instead of
        // comparing with mainView.
        EXPECT_TRUE(hit->isDescendantOf(view.mainView));

        view.SetCountdown(3);
        EXPECT_EQ(view.GetChild("countdown")->text(), "3");
        EXPECT_EQ(view.countdown(), 3);
    }
}

TEST_F(DesktopAdViewTest, TheBannerLiesAlongTheFootAndANativeAreaOverItsRectangleAndNeitherTakesTaps) {
    // A touchable object under both areas: taps must reach it.
    auto under = std::make_shared<uikit::UiComponent>();
    // Opaque and as large as the root, it is the object hitTest should return wherever an ad area
    // lets a tap through.
    under->setOpaque(true);
    under->setSize(root().size());
    layer("Window").addChild(under);

    DesktopAdView banner(std::string(AdNames::BANNER_BANNER), Kind::Banner);
    ASSERT_NE(banner.mainView, nullptr);
    // y grows downwards, so the strip's top edge is the root's height less its own: a root 1000
    // high with a strip 100 high would give y = 900.
    EXPECT_EQ(banner.mainView->position(), glm::vec2(0.0f, root().size().y - DesktopAdView::BANNER_HEIGHT));
    EXPECT_EQ(banner.mainView->size(), glm::vec2(root().size().x, DesktopAdView::BANNER_HEIGHT));
    EXPECT_TRUE(banner.GetChild("labelBanner")->shown());
    EXPECT_FALSE(banner.GetChild("labelNative")->shown());
    EXPECT_EQ(banner.GetChild("adName")->text(), "banner");
    EXPECT_EQ(root().hitTest(screenOf(*banner.mainView, {375.0f, 60.0f})), under.get());

    // The four numbers are x, y, width and height, as the position and size checks below confirm.
    DesktopAdView native(std::string(AdNames::YUANS_BATTLE_RESULT), Kind::Native, 30.0f, 700.0f, 690.0f,
                         360.0f);
    ASSERT_NE(native.mainView, nullptr);
    EXPECT_EQ(native.mainView->position(), glm::vec2(30.0f, 700.0f));
    EXPECT_EQ(native.mainView->size(), glm::vec2(690.0f, 360.0f));
    EXPECT_TRUE(native.GetChild("labelNative")->shown());
    EXPECT_EQ(native.GetChild("bg")->size(), glm::vec2(690.0f, 360.0f)) << "the frame follows the area";
    // (345, 180) is the middle of the 690 by 360 area, well away from its edges; screenOf turns
    // the view's own coordinates into those hitTest takes.
    EXPECT_EQ(root().hitTest(screenOf(*native.mainView, {345.0f, 180.0f})), under.get());

    // Both labels stay inside a banner strip's height.
    for (const char* child : {"labelBanner", "adName"}) {
        uikit::UiObject* o = banner.GetChild(child);
        EXPECT_GE(o->y(), 0.0f) << child;
        // Position plus height gives the lower edge, so a label that starts inside the strip but
        // runs out of it fails.
        EXPECT_LE(o->y() + o->height(), DesktopAdView::BANNER_HEIGHT) << child;
    }
}

TEST_F(DesktopAdViewTest, DisposingTheViewTakesItOffTheLayer) {
    DesktopAdView view("level_win_mfzs", Kind::Video);
    // Without this count of 1, the 0 after Dispose would also pass for a view that was never
    // added.
    ASSERT_EQ(layerChildren("TopTop"), 1);
    view.Dispose();
    EXPECT_EQ(layerChildren("TopTop"), 0);
}

TEST_F(DesktopAdViewTest, ThePlaceholdersTextsFitInBothLanguages) {
    expectTextsFitInBothLanguages({DesktopAdView::FULL_SCREEN_UI, DesktopAdView::AREA_UI});
}

} // namespace

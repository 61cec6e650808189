// ADPc, the desktop SDK's advertising: what opens for each kind of placement, how long it stays,
// which ones answer "VideoCallBack" (videos only, after their countdown, on real time) and the
// way back from screen pixels to the rectangle the game reserved for a native ad.
#include "support/AdFixture.h"

#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/ADUtils.h"
#include "game/ads/AdNames.h"
#include "game/ads/DesktopAdView.h"
#include "game/sdk/ADManager.h"
#include "game/sdk/pc/ADPc.h"
#include "game/startup/GameStartup.h"
#include "uikit/UiObject.h"

#include <string>
#include <vector>

using Qs::ADManager;
using Qs::ADPc;
using Tankorb::AdNames;
using Tankorb::DesktopAdView;

namespace {

// One placement of each kind. What opens, how long it stays and whether it answers all follow from
// the kind.
const std::string kVideo(AdNames::VIDEO_FREE_SKILL);
const std::string kPlaque(AdNames::PLAQUE_PAUSE_GAME);
const std::string kBanner(AdNames::BANNER_BANNER);
const std::string kNative(AdNames::YUANS_MSG);

class ADPcTest : public testsupport::AdFixture {
protected:
    void SetUp() override {
        AdFixture::SetUp();
        Tankorb::GameStartup::Install(); // the game's desktop ad views
        // The 3.0 is the length of a video in seconds, and the waiting times in the tests below
        // are chosen around it.
        desktopAds({kVideo, kPlaque, kBanner, kNative}, true, 3.0);
    }
    // The game's view of the placement, or null.
    DesktopAdView* view(const std::string& name) { return dynamic_cast<DesktopAdView*>(pc().ViewOf(name)); }
    ADManager& manager() { return *ADManager::Instance(); }
    // The cast is to a reference, so an implementation other than ADPc throws std::bad_cast here
    // instead of giving a null pointer.
    ADPc& pc() { return dynamic_cast<ADPc&>(*manager().Interface()); }
    std::vector<bool> results;
    // Each answer is appended, so the tests can check how many came as well as what they said.
    ADManager::VideoCallback record() {
        return [this](bool watched) { results.push_back(watched); };
    }
};

TEST_F(ADPcTest, AVideoCountsDownOnRealTimeThenAnswersOnTheNextFrame) {
    // Scaled time stands still, as in a paused game. A countdown on scaled time would never end.
    engine().time().setTimeScale(0.0);
    ASSERT_TRUE(manager().OpenAd(kVideo, record()));
    DesktopAdView* view = this->view(kVideo);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->kind, Qs::AdPresentation::Kind::Video);
    // Starts with the number on show at opening; after that only changes are added, not one entry
    // per frame.
    std::vector<int> shown{view->countdown()};
    while (pc().ViewOf(kVideo) != nullptr) {
        gameFrame();
        // The view is looked up again after each frame, because the frame may just have closed it
        // and the old pointer would then be stale.
        if (DesktopAdView* v = this->view(kVideo); v && v->countdown() != shown.back())
            shown.push_back(v->countdown());
        // Keeps a countdown that never ends from hanging the test.
        ASSERT_LT(engine().time().unscaledTime(), 10.0);
    }
    // There is no 0 in the list: the view is gone once the countdown has run out.
    EXPECT_EQ(shown, (std::vector<int>{3, 2, 1}));
    EXPECT_NEAR(engine().time().unscaledTime(), 3.0, 0.05);
    EXPECT_TRUE(results.empty()) << "the answer is a message, delivered on the next frame";
    gameFrame();
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(ADPcTest, AVideoOpenedAgainWhilePlayingIsNotStartedTwiceAndTheGameCannotCloseIt) {
    ASSERT_TRUE(manager().OpenAd(kVideo, record()));
    gameSeconds(1.0);
    // The second opening joins the running video and its callback is added to the first one, where
    // SocialManager would replace it.
    ASSERT_TRUE(manager().OpenAd(kVideo, record()));
    EXPECT_EQ(layerChildren("TopTop"), 1);
    manager().CloseAd(kVideo);
    EXPECT_NE(pc().ViewOf(kVideo), nullptr) << "a playing video ends with its result";
    // 1.0 + 2.1 = 3.1 seconds, just past the end of the first run. Had the second opening
    // restarted the video, it would end at 4.0 and no answer would be there yet.
    gameSeconds(2.1);
    EXPECT_EQ(results, (std::vector<bool>{true, true})) << "one answer for both callbacks";
    // Long enough for a second run of 3 seconds to finish, had one been waiting behind the first.
    gameSeconds(3.5);
    EXPECT_EQ(results.size(), 2u) << "and no second answer";
}

TEST_F(ADPcTest, AVideoPlaysOnAcrossASceneLoad) {
    writeFile("scenes/Other.json", R"({"objects": [{"name": "thing"}]})");
    ASSERT_TRUE(manager().OpenAd(kVideo, record()));
    gameSeconds(1.0);
    ASSERT_TRUE(engine().scenes().loadScene("Other").ok);
    // 1.0 + 2.2 = 3.2 seconds in total, so the answer arrives on time only if the load neither
    // stopped nor restarted the countdown.
    gameSeconds(2.2);
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(ADPcTest, AnInterstitialCoversTheScreenClosesByItselfAndNeverAnswers) {
    int messages = 0;
    ASSERT_TRUE(manager().OpenAd(kPlaque));
    ASSERT_NE(pc().ViewOf(kPlaque), nullptr);
    EXPECT_EQ(pc().ViewOf(kPlaque)->kind, Qs::AdPresentation::Kind::Interstitial);
    ASSERT_TRUE(manager().OpenAd(kVideo, record())); // a video's answer, to compare with
    // Runs half a second beyond the interstitial's own time, in steps of a sixtieth. An answer
    // waits in the queue for one frame, so adding up the queue after each frame counts it once; an
    // answer from the interstitial would make the sum 2.
    for (double t = 0; t < ADPc::INTERSTITIAL_SECONDS + 0.5; t += 1.0 / 60.0) {
        gameFrame();
        messages += static_cast<int>(scene().queuedMessages());
    }
    EXPECT_EQ(pc().ViewOf(kPlaque), nullptr);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(messages, 1) << "only the video answered";
}

TEST_F(ADPcTest, TheInterstitialsCloseButtonTakesItDown) {
    ASSERT_TRUE(manager().OpenAd(kPlaque));
    DesktopAdView* view = this->view(kPlaque);
    ASSERT_NE(view, nullptr);
    uikit::UiObject* close = view->GetChild("btnClose");
    ASSERT_NE(close, nullptr);
    // A hidden button could not be tapped, and the test would then fail for the wrong reason.
    ASSERT_TRUE(close->shown());
    tapCentre(*close);
    // The ad is down as soon as the tap is handled, long before its own time is up.
    EXPECT_EQ(pc().ViewOf(kPlaque), nullptr);
    EXPECT_EQ(layerChildren("TopTop"), 0);
    gameSeconds(0.1); // the disposed view is deleted at the end of the frame
}

TEST_F(ADPcTest, ABannerStaysUntilClosedAndOpeningItAgainDoesNotStackASecond) {
    ASSERT_TRUE(manager().OpenAd(kBanner));
    ASSERT_TRUE(manager().OpenAd(kBanner));
    EXPECT_EQ(layerChildren("TopTop"), 1);
    // Well beyond the length of a video, to show that no timer takes a banner down.
    gameSeconds(10.0);
    ASSERT_NE(pc().ViewOf(kBanner), nullptr);
    manager().CloseAd(kBanner);
    EXPECT_EQ(pc().ViewOf(kBanner), nullptr);
    EXPECT_EQ(layerChildren("TopTop"), 0);
    manager().CloseAd(kBanner); // closing what is not shown changes nothing
}

TEST_F(ADPcTest, ANativeAdIsShownOverTheRectangleTheGameReservedOnAnyScreen) {
    // A screen that differs from the 750 x 1334 UI, so the rectangle really has to be converted to
    // pixels and back.
    ADManager::SetScreenSize([] { return std::pair<int, int>(1080, 1920); });
    Tankorb::ADUtils::NativeADAdapter(kNative, 640.0f, 300.0f, 55.0f, 700.0f, 750.0f, 1334.0f);
    DesktopAdView* view = this->view(kNative);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->mainView, nullptr);
    // The SDK bridge truncates to whole pixels; back in UI units that is within a pixel's size.
    const glm::vec2 pos = view->mainView->position();
    // One pixel is 750 / 1080, about 0.69 UI units wide, so cutting off a fraction of a pixel
    // costs less than the tolerance of 1.0 used below.
    const glm::vec2 size = view->mainView->size();
    EXPECT_NEAR(pos.x, 55.0f, 1.0f);
    EXPECT_NEAR(pos.y, 700.0f, 1.0f);
    EXPECT_NEAR(size.x, 640.0f, 1.0f);
    EXPECT_NEAR(size.y, 300.0f, 1.0f);
    Tankorb::ADUtils::CloseAd(kNative);
    EXPECT_EQ(pc().ViewOf(kNative), nullptr);
}

TEST_F(ADPcTest, APlacementThatIsNotReadyShowsNothing) {
    // Replaces the placements from SetUp with none, so nothing is ready.
    desktopAds({});
    EXPECT_FALSE(manager().OpenAd(kVideo, record()));
    EXPECT_FALSE(manager().OpenAd(kBanner));
    Tankorb::ADUtils::OpenAdYuanSheng(kNative, 640, 300, 55, 700);
    // Longer than a video lasts, so an answer from a video that had started after all would have
    // arrived by now.
    gameSeconds(4.0);
    EXPECT_EQ(layerChildren("TopTop"), 0);
    EXPECT_TRUE(results.empty());
}

TEST_F(ADPcTest, WithoutThePackageAVideoStillRunsItsCourse) {
    uikit::UiPackage::removeAll();
    // The files go as well as the loaded packages; otherwise the package could be loaded again
    // from disk when the ad opens.
    std::filesystem::remove_all(tempDir() / "UI");
    ASSERT_TRUE(manager().OpenAd(kVideo, record()));
    ASSERT_NE(pc().ViewOf(kVideo), nullptr);
    // The view object exists but has no content. The countdown must not depend on that content, or
    // the game would wait for its answer forever.
    EXPECT_EQ(view(kVideo)->mainView, nullptr);
    gameSeconds(3.1);
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(ADPcTest, WithoutAPresentationAdsRunTheirCourseUnseen) {
    // With the hook empty no view is made, so the answer below must come from ADPc's own timing
    // and not from a view.
    ADPc::presentAd = nullptr;
    ASSERT_TRUE(manager().OpenAd(kVideo, record()));
    EXPECT_EQ(pc().ViewOf(kVideo), nullptr);
    EXPECT_EQ(layerChildren("TopTop"), 0);
    gameSeconds(3.1);
    EXPECT_EQ(results, std::vector<bool>{true}) << "the video still answers";
    ASSERT_TRUE(manager().OpenAd(kBanner));
    // Closing must also work for a banner that never had a view.
    manager().CloseAd(kBanner);
    EXPECT_EQ(layerChildren("TopTop"), 0);
}

} // namespace

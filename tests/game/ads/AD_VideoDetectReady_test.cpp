// AD_VideoDetectReady: the first check at once, the 2-second refresh on the UI's timers, the
// owner told only when the answer changes, errors counted as "not ready", and no check after
// Dispose.
#include "support/AdFixture.h"
#include "support/RecordingJavaBridge.h"

#include "game/ads/AD_VideoDetectReady.h"
#include "game/ads/AdNames.h"
#include "game/core/GameCtrl.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using Tankorb::AD_VideoDetectReady;
using Tankorb::AdNames;
using Tankorb::GameCtrl;
using States = AD_VideoDetectReady::States;

namespace {

// Runs one watcher at a time against the fixture's ad SDK: desktopAds names the placements that
// are ready, uiFrames moves the UI's time on, and the handler appends what the owner is told to a
// vector. Comparing the whole vector catches a missing or repeated call as well as a wrong value.
// Readiness and GameCtrl's flag are set before the watcher is built, because its constructor may
// already check. The failing check goes through the recording Java bridge instead, and the
// throwing handler counts its calls.
const std::string kVideo(AdNames::VIDEO_FREE_SKILL);

class AD_VideoDetectReadyTest : public testsupport::AdFixture {
protected:
    // The handler writes into this fixture, so a watcher must not outlive it; the tests keep the
    // pointer in a local for that reason.
    std::unique_ptr<AD_VideoDetectReady> watcher(bool checkAtOnce = true) {
        return std::make_unique<AD_VideoDetectReady>(
            kVideo, [this](bool ready) { answers.push_back(ready); }, checkAtOnce);
    }
    std::vector<bool> answers;
};

// The third row separates the flag from the SDK: no placement is ready there, yet READY is
// expected because ads are disabled.
struct FirstCheckCase {
    const char* name;
    bool adEnabled;
    bool sdkReady;
    States state;
};

TEST_F(AD_VideoDetectReadyTest, TheFirstCheckRunsAtOnceAndAnswersFromTheSdkUnlessAdsAreDisabled) {
    const std::vector<FirstCheckCase> cases{
        {"ads on, ready", true, true, States::READY},
        {"ads on, not ready", true, false, States::NOT_READY},
        {"ads disabled: always ready", false, false, States::READY},
    };
    for (const FirstCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so an entry left from the row before would break the
        // one-element comparison.
        answers.clear();
        GameCtrl::isAdEnabled = c.adEnabled;
        desktopAds(c.sdkReady ? std::vector<std::string>{kVideo} : std::vector<std::string>{});
        auto w = watcher();
        EXPECT_EQ(w->state, c.state);
        EXPECT_EQ(w->isReady(), c.state == States::READY);
        EXPECT_EQ(answers, std::vector<bool>{c.state == States::READY}) << "told once, in the constructor";
    }
}

TEST_F(AD_VideoDetectReadyTest, WithoutTheFirstCheckTheStateIsUnknownUntilAsked) {
    desktopAds({kVideo});
    auto w = watcher(false);
    EXPECT_EQ(w->state, States::UNKNOWN);
    EXPECT_TRUE(answers.empty());
    w->checkReady();
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(AD_VideoDetectReadyTest, AutoRefreshChecksEveryTwoSecondsAndTellsOnlyChanges) {
    desktopAds({});
    auto w = watcher();
    w->AutoRefresh();
    w->AutoRefresh(); // a second call starts no second timer
    ASSERT_EQ(answers, std::vector<bool>{false});

    desktopAds({kVideo});
    // 1.9 s and then 0.1 s make up the two seconds, so the change is due on the second frame and
    // not on the first.
    uiFrames(1, 1.9f);
    EXPECT_EQ(answers.size(), 1u) << "not before two seconds";
    uiFrames(1, 0.1f);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));

    uiFrames(3, 2.0f); // three more checks, all "ready"
    EXPECT_EQ(answers, (std::vector<bool>{false, true})) << "an unchanged answer is not told again";

    desktopAds({});
    uiFrames(1, 2.0f);
    EXPECT_EQ(answers, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(w->state, States::NOT_READY);
}

TEST_F(AD_VideoDetectReadyTest, NothingIsCheckedAfterDispose) {
    desktopAds({});
    auto w = watcher();
    w->AutoRefresh();
    w->Dispose();
    // The placement turns ready only now, so a check by a surviving timer or by the direct call
    // would add a true.
    desktopAds({kVideo});
    uiFrames(3, 2.0f);
    w->checkReady();
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(AD_VideoDetectReadyTest, AFailingCheckCountsAsNotReadyAndIsLoggedWithThePlacement) {
    testsupport::RecordingJavaBridge& vm = testsupport::RecordingJavaBridge::Install();
    // The first answer must be true: only changes are told, so a failure from NOT_READY would
    // leave no trace in answers.
    vm.boolAnswers["isAdReady"] = true;
    auto w = watcher();
    ASSERT_EQ(w->state, States::READY);

    vm.throwing.insert("isAdReady");
    w->checkReady();
    EXPECT_EQ(w->state, States::NOT_READY);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_TRUE(logged(
        "AD_VideoDetectReady: checkReady error, adName dj_mfzs: java.lang.RuntimeException: isAdReady"));
}

TEST_F(AD_VideoDetectReadyTest, AnOwnerHandlerThatThrowsIsLoggedAndTheNextChangeIsStillTold) {
    desktopAds({kVideo});
    int calls = 0;
    AD_VideoDetectReady w(kVideo, [&](bool) {
        ++calls;
        throw std::runtime_error("owner broke");
    });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(logged("AD_VideoDetectReady: onAdReady error: owner broke"));
    EXPECT_EQ(w.state, States::READY);
    // A second change is needed to reach the handler again; the count of 2 shows that the first
    // throw did not detach it.
    desktopAds({});
    EXPECT_NO_THROW(w.checkReady());
    EXPECT_EQ(calls, 2);
}

} // namespace

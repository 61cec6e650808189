// ADManager: rewarded-video callbacks kept per placement until the "VideoCallBack" message,
// readiness gating what opens, the sounds muted around a video, ad clicks, and the scaling of
// a native ad from UI units to screen pixels.
#include "support/EngineFixture.h"
#include "support/RecordingJavaBridge.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "game/sdk/ADManager.h"
#include "game/sdk/DesktopSdk.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

using Qs::ADManager;
using testsupport::RecordingJavaBridge;
using Call = RecordingJavaBridge::Call;
using Returns = RecordingJavaBridge::Returns;

namespace {

// On the desktop SDK: the placements "video" and "other" are ready and watched at once (the
// result comes as a message on the next frame).
class ADManagerTest : public testsupport::EngineFixture {
protected:
    // Gives each test a desktop SDK that answers by itself. With a delay of 0.0 the result is due
    // on the next frame, so a test that runs no frame can send results by hand without the SDK's
    // own getting in between.
    void SetUp() override {
        EngineFixture::SetUp();
        Qs::DesktopSdk::Config config;
        config.adsReady = {"video", "other"};
        config.videoWatched = true;
        config.videoDelay = 0.0;
        Qs::DesktopSdk::Configure(config);
    }
    ADManager& manager() { return *ADManager::Instance(); }
    // Puts each source on a scene object of its own. The mute state has to be set before an ad is
    // opened, because opening decides by it what to mute and later give back.
    engine::AudioSource& source(const char* name, bool muted) {
        auto& s = scene().createObject(name).addBehaviour<engine::AudioSource>();
        s.setMute(muted);
        return s;
    }
};

TEST_F(ADManagerTest, OneResultCallsEveryCallbackOfThePlacementOnceThenDropsThem) {
    std::vector<std::string> calls;
    // Two callbacks for one placement are both kept, in the order they were added; the second
    // `OpenAd` does not replace the first.
    ASSERT_TRUE(
        manager().OpenAd("video", [&](bool w) { calls.push_back(w ? "first:true" : "first:false"); }));
    ASSERT_TRUE(
        manager().OpenAd("video", [&](bool w) { calls.push_back(w ? "second:true" : "second:false"); }));
    ASSERT_TRUE(manager().OpenAd("other", [&](bool) { calls.push_back("other"); }));

    // The result is sent by hand as the placement's name, a `#` and a boolean. No frame runs in
    // this test, so this is the first result to arrive.
    manager().VideoCallBack("video#true");
    EXPECT_EQ(calls, (std::vector<std::string>{"first:true", "second:true"}));
    EXPECT_FALSE(manager().HasPendingCallback("video"));
    EXPECT_TRUE(manager().HasPendingCallback("other"))
        << "another placement's callback waits for its own result";

    // If the callbacks were still held, this would add "first:false" and "second:false" and make
    // the size 4.
    manager().VideoCallBack("video#false");
    EXPECT_EQ(calls.size(), 2u) << "dropped callbacks are not called by a later result";
}

TEST_F(ADManagerTest, AnAdThatIsNotReadyOpensNothingAndNeverCallsBack) {
    // With the bridge installed the manager asks Java. The fixture's desktop configuration lists
    // "video" as ready, yet the answer set below is the one that counts.
    RecordingJavaBridge& vm = RecordingJavaBridge::Install();
    vm.boolAnswers["isAdReady"] = false;
    int called = 0;
    EXPECT_FALSE(manager().OpenAd("video", [&](bool) { ++called; }));
    // The whole list is compared: readiness is asked exactly once and nothing follows it.
    EXPECT_EQ(vm.calls, (std::vector<Call>{{"isAdReady", Returns::Bool, {std::string("video")}}}))
        << "no \"openAd\" call";
    EXPECT_FALSE(manager().HasPendingCallback("video"));
    // A result for a placement with nothing pending passes quietly. It also shows that the refused
    // `OpenAd` did not keep the callback for later.
    manager().VideoCallBack("video#true");
    EXPECT_EQ(called, 0);
}

TEST_F(ADManagerTest, TheDesktopResultArrivesOnALaterFrame) {
    bool watched = false;
    int called = 0;
    ASSERT_TRUE(manager().OpenAd("video", [&](bool w) {
        ++called;
        watched = w;
    }));
    EXPECT_EQ(called, 0) << "a result never arrives inside the call that opened the ad";
    // One frame is enough because the fixture sets the delay to 0.0.
    runFrames(1);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(watched);
}

TEST_F(ADManagerTest, ADelayedDesktopResultRunsOnRealTimeEvenWhenTheGameIsPaused) {
    // Starts from a copy of the current configuration because `Configure` is given a whole one; a
    // fresh `Config` would lose the ready placements and `OpenAd` would refuse.
    Qs::DesktopSdk::Config config = Qs::DesktopSdk::config();
    config.videoDelay = 0.5;
    config.videoWatched = false;
    Qs::DesktopSdk::Configure(config);
    // Game time stands still from here, so a delay counted in game time would never end.
    engine().time().setTimeScale(0.0);

    std::vector<bool> results;
    ASSERT_TRUE(manager().OpenAd("video", [&](bool w) { results.push_back(w); }));
    // 0.4 seconds is short of the delay of 0.5; the next 0.2 bring the total to 0.6. The extra
    // frame after that leaves room for the result, which travels as a message.
    runSeconds(0.4);
    EXPECT_TRUE(results.empty()) << "not before the delay";
    runSeconds(0.2);
    runFrames(1);
    // Comparing the whole list checks both the value and that the callback ran once.
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(ADManagerTest, SoundsPlayingUnmutedAreMutedAroundAVideoAndGivenBack) {
    // One source of each kind: only the first is changed by the video, so only the first may be
    // changed back by the result.
    engine::AudioSource& music = source("music", false);
    engine::AudioSource& silenced = source("silenced", true);

    // The callback does nothing but must be there: an ad opened without one does not mute, as the
    // next test shows.
    ASSERT_TRUE(manager().OpenAd("video", [](bool) {}));
    EXPECT_TRUE(music.mute());
    EXPECT_TRUE(silenced.mute());

    runFrames(1);
    EXPECT_FALSE(music.mute()) << "the result gives back what the video muted";
    EXPECT_TRUE(silenced.mute()) << "a source the game had muted stays muted";
}

TEST_F(ADManagerTest, AnAdWithoutCallbackLeavesTheSoundAlone) {
    engine::AudioSource& music = source("music", false);
    ASSERT_TRUE(manager().OpenAd("other"));
    EXPECT_FALSE(music.mute());
}

TEST_F(ADManagerTest, MalformedResultsOnlyGiveTheSoundBackAndKeepTheCallbacks) {
    // The source serves as a probe for the first malformed result: the sound must come back even
    // when the callback cannot be told anything.
    engine::AudioSource& music = source("music", false);
    int called = 0;
    ASSERT_TRUE(manager().OpenAd("video", [&](bool) { ++called; }));
    ASSERT_TRUE(music.mute());
    manager().VideoCallBack("video#yes");
    EXPECT_FALSE(music.mute()) << "a video result always unmutes first";
    // In turn a wrong word, no separator, nothing after the separator, and a number. None of them
    // counts as true or false, so the callback is neither called nor dropped.
    for (const char* message : {"video#yes", "video", "video#", "video#1"}) {
        SCOPED_TRACE(message);
        // Empties the log so that the check below finds the line of this message and not that of
        // an earlier one.
        clearLog();
        manager().VideoCallBack(message);
        EXPECT_EQ(called, 0);
        EXPECT_TRUE(manager().HasPendingCallback("video"));
        EXPECT_TRUE(logged("ADManager VideoCallBack: malformed result"));
    }
    manager().VideoCallBack(" video#TRUE"); // the name is taken as it stands: no callback for " video"
    EXPECT_EQ(called, 0);
    // The value is trimmed and its case ignored, so " True " is read as true. The callback has
    // outlived all the malformed results and is called here for the first time.
    manager().VideoCallBack("video# True ");
    EXPECT_EQ(called, 1) << "a boolean in any letter case, blanks around it ignored";
}

TEST_F(ADManagerTest, ACallbackThatOpensTheSameAdAgainStaysPendingForTheNextResult) {
    int calls = 0;
    // Needs a named `std::function` because the lambda hands itself on, captured by reference. The
    // counter lets only the first call open the ad again, otherwise one callback would stay
    // pending for ever.
    std::function<void(bool)> again = [&](bool) {
        if (++calls == 1)
            (void)manager().OpenAd("video", again);
    };
    ASSERT_TRUE(manager().OpenAd("video", again));
    // The callback registers itself again while this result is being handled. The new entry must
    // not be run by the same result, which would make `calls` 2, nor be removed with the old ones.
    manager().VideoCallBack("video#true");
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(manager().HasPendingCallback("video"));
    manager().VideoCallBack("video#true");
    EXPECT_EQ(calls, 2);
}

TEST_F(ADManagerTest, AThrowingCallbackIsDroppedAnyway) {
    ASSERT_TRUE(manager().OpenAd("video", [](bool) { throw std::runtime_error("window gone"); }));
    // The exception passes through the manager to the caller, and the entry is gone all the same.
    // A callback that always throws therefore cannot fail again at the next result.
    EXPECT_THROW(manager().VideoCallBack("video#true"), std::runtime_error);
    EXPECT_FALSE(manager().HasPendingCallback("video"));
}

TEST_F(ADManagerTest, ANullCallbackCannotBeRegistered) {
    // Caught by hand instead of with `EXPECT_THROW` because the text of the error is checked too.
    try {
        manager().AddCallBackFun("video", nullptr);
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "AddCallBackFun callBackFun is null !");
    }
    EXPECT_FALSE(manager().HasPendingCallback("video"));
}

TEST_F(ADManagerTest, ClicksReachTheRegisteredListenerOnly) {
    std::vector<std::string> clicks;
    // Nobody listens yet. The click is lost, not saved up: the final list holds one "banner", the
    // one sent after registering.
    manager().AdClicked("banner");
    manager().RegisterAdClickedCallFun([&](const std::string& name) { clicks.push_back(name); });
    // Takes the way of a message by object name, which arrives with a frame. The frame has to run
    // before the listener is removed, or the click would find nobody.
    engine().sendMessage("ADManager", "AdClicked", "banner");
    runFrames(1);
    manager().UnRegisterAdClickedCallFun();
    manager().AdClicked("pause");
    EXPECT_EQ(clicks, std::vector<std::string>{"banner"});
}

TEST_F(ADManagerTest, OpeningLogsTheLineOfTheFramework) {
    (void)manager().OpenAd("other");
    // Matched as it is written here, so a change to the wording in the manager has to be made in
    // this test as well.
    EXPECT_TRUE(logged("ADManger OpenAd : other"));
}

// Screen size in pixels, then the ad's rectangle in UI units, then the whole numbers that must
// reach Java.
struct NativeCase {
    int screenW, screenH;
    float width, height, x, y;
    std::vector<int> sent; // width, height, x, y in pixels
};

TEST_F(ADManagerTest, NativeAdsInUiUnitsAreScaledToScreenPixelsAndTruncated) {
    // Width and x are scaled by screen width / 750, height and y by screen height / 1334. In the
    // third case 701 x 0.72 = 504.72 gives 504, 10.5 x 0.72 = 7.56 gives 7, and 99.9 x 960 / 1334
    // = 71.89 gives 71.
    const std::vector<NativeCase> cases{
        {750, 1334, 600.0f, 300.0f, 75.0f, 1000.0f, {600, 300, 75, 1000}},
        // sx = 1.44, sy = 1920 / 1334: 431.78 -> 431 and 1439.28 -> 1439 (truncated, not rounded)
        {1080, 1920, 600.0f, 300.0f, 75.0f, 1000.0f, {864, 431, 108, 1439}},
        // a screen smaller than the design: 0.72 x 1334 / 1334
        {540, 960, 701.0f, 99.9f, 10.5f, 0.0f, {504, 71, 7, 0}},
    };
    RecordingJavaBridge& vm = RecordingJavaBridge::Install();
    for (const NativeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screenW << "x" << c.screenH);
        // The manager takes a function for the screen size, not the numbers. It is set anew in
        // each pass because it refers to the case of that pass.
        ADManager::SetScreenSize([&c] { return std::pair<int, int>(c.screenW, c.screenH); });
        vm.calls.clear();
        clearLog();
        // The last two arguments are the UI size that the rectangle is measured in. Exactly one
        // Java call is expected, so this form of `OpenAd` does not ask for readiness first.
        manager().OpenAd("yuans", c.width, c.height, c.x, c.y, 750.0f, 1334.0f);
        ASSERT_EQ(vm.calls.size(), 1u);
        EXPECT_EQ(vm.calls[0], (Call{"openYsAd",
                                     Returns::Void,
                                     {std::string("yuans"), c.sent[0], c.sent[1], c.sent[2], c.sent[3]}}));
        EXPECT_TRUE(logged("winSizeW:750 winSizeH:1334"));
        // The log line carries the pixels already scaled and cut, followed by the screen size.
        EXPECT_TRUE(logged(fmt::format(" w: {}  h:{}  x:{}  y:{}, {},{}", c.sent[0], c.sent[1], c.sent[2],
                                       c.sent[3], c.screenW, c.screenH)));
    }
}

} // namespace

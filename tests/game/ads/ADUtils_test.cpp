// ADUtils: the Java calls behind each operation, its log lines, and the game's sounds muted
// around a rewarded video (with the one-shot handler that can take the muting's place).
#include "support/EngineFixture.h"
#include "support/RecordingJavaBridge.h"

#include "engine/audio/AudioSource.h"
#include "game/ads/ADUtils.h"
#include "game/sdk/ADManager.h"
#include "game/sdk/DesktopSdk.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

using Tankorb::ADUtils;
using testsupport::RecordingJavaBridge;
using Call = RecordingJavaBridge::Call;
using Returns = RecordingJavaBridge::Returns;

namespace {

// Each test runs on a fresh engine fixture. The log table swaps in a recording Java bridge, the
// video tests configure the desktop SDK instead, and the last test sets up neither. Results of
// videos arrive through frames, so a test has to call runFrames before it can expect an answer.
class ADUtilsTest : public testsupport::EngineFixture {
protected:
    // The mute flag is written explicitly, so a later check on it compares against a known start.
    // The scene keeps the object; callers just borrow the reference.
    engine::AudioSource& source(const char* name, bool muted = false) {
        auto& s = scene().createObject(name).addBehaviour<engine::AudioSource>();
        s.setMute(muted);
        return s;
    }
    // One placement, level_win_mfzs, is ready, and another name such as dj_mfzs serves as the
    // unready case. With a delay of 0.0 the result is due on the next frame, not inside the call
    // that opens the video.
    void desktopVideos(bool watched) {
        Qs::DesktopSdk::Config config;
        config.adsReady = {"level_win_mfzs"};
        config.videoWatched = watched;
        config.videoDelay = 0.0;
        Qs::DesktopSdk::Configure(config);
    }
};

// One row of the table: the operation to run, the exact Java calls it must make in order, and the
// line it must log.
struct JavaCase {
    const char* operation;
    std::function<void()> run;
    std::vector<Call> expected;
    const char* logLine;
};

TEST_F(ADUtilsTest, EveryOperationCallsItsJavaMethodsAndLogsItsName) {
    // Both opening operations must ask isAdReady before openAd, while the two native ones go
    // straight to openYsAd. The comparison covers method, return type and arguments, so an extra
    // or reordered call fails the row.
    const std::vector<JavaCase> cases{
        {"OpenAd",
         [] { ADUtils::OpenAd("level_win"); },
         {{"isAdReady", Returns::Bool, {std::string("level_win")}},
          {"openAd", Returns::Void, {std::string("level_win")}}},
         "ADUtils: OpenAd->adName is level_win"},
        {"OpenAdVideo",
         [] { ADUtils::OpenAdVideo("dj_mfzs", [](bool) {}); },
         {{"isAdReady", Returns::Bool, {std::string("dj_mfzs")}},
          {"openAd", Returns::Void, {std::string("dj_mfzs")}}},
         "ADUtils: OpenAdVideo->adName is dj_mfzs"},
        {"CloseAd",
         [] { ADUtils::CloseAd("banner"); },
         {{"closeAd", Returns::Void, {std::string("banner")}}},
         "ADUtils: CloseAd->adName is banner"},
        {"IsAdReady",
         [] { (void)ADUtils::IsAdReady("skin"); },
         {{"isAdReady", Returns::Bool, {std::string("skin")}}},
         "ADUtils: IsAdReady->adName is skin"},
        {"IsAdBeOpenInLevel",
         [] { (void)ADUtils::IsAdBeOpenInLevel("level_fail", 7); },
         {{"isAdBeOpenInLevel", Returns::Bool, {std::string("level_fail"), 7}}},
         "ADUtils: IsAdBeOpenInLevel->adName is level_fail"},
        {"OpenAdYuanSheng",
         [] { ADUtils::OpenAdYuanSheng("yuans", 640, 200, 20, 1500); },
         {{"openYsAd", Returns::Void, {std::string("yuans"), 640, 200, 20, 1500}}},
         "ADUtils: OpenAdYuanSheng->adName is yuans"},
        {"NativeADAdapter",
         [] { ADUtils::NativeADAdapter("load_msg", 375.0f, 600.0f, 10.0f, 20.0f, 750.0f, 1334.0f); },
         {{"openYsAd", Returns::Void, {std::string("load_msg"), 540, 863, 14, 28}}},
         "ADUtils: NativeADAdapter->adName is load_msg"},
    };
    RecordingJavaBridge& vm = RecordingJavaBridge::Install();
    // The OpenAd and OpenAdVideo rows expect openAd to follow the question, so the bridge has to
    // answer that the ad is ready.
    vm.boolAnswers["isAdReady"] = true;
    // NativeADAdapter scales from a 750 by 1334 layout to this screen and drops the fraction: 375
    // / 750 * 1080 = 540, 600 / 1334 * 1920 = 863.6 becomes 863, 10 becomes 14 (14.4) and 20
    // becomes 28 (28.8).
    Qs::ADManager::SetScreenSize([] { return std::pair<int, int>(1080, 1920); });
    for (const JavaCase& c : cases) {
        SCOPED_TRACE(c.operation);
        // The recorded calls are compared as a whole list, so calls left from the previous row
        // would make this one fail.
        vm.calls.clear();
        clearLog();
        c.run();
        EXPECT_EQ(vm.calls, c.expected);
        EXPECT_TRUE(logged(c.logLine));
    }
}

TEST_F(ADUtilsTest, AVideoMutesTheGameUntilItsResultThenReportsIt) {
    desktopVideos(true);
    engine::AudioSource& music = source("music");
    engine::AudioSource& muted = source("muted", true);
    std::optional<bool> result;
    ADUtils::OpenAdVideo("level_win_mfzs", [&](bool watched) {
        // The handler itself checks the music, because the order matters: unmuting must already
        // have happened when the game is told, which a check after the frame could not show.
        result = watched;
        EXPECT_FALSE(music.mute()) << "the sound is back before the game hears the result";
    });
    EXPECT_TRUE(music.mute());
    // The count covers both sources, including the one that was muted beforehand.
    EXPECT_TRUE(logged("ADUtils: sound->mute true count: 2"));
    // Still empty inside the same frame, even with a delay of zero.
    EXPECT_FALSE(result.has_value());

    runFrames(1);
    EXPECT_EQ(result, std::optional<bool>(true));
    EXPECT_FALSE(music.mute());
    // The source that was muted before the video ends up unmuted, since the earlier state is not
    // restored.
    EXPECT_FALSE(muted.mute()) << "the game's muting sets every source";
    EXPECT_TRUE(logged("ADUtils: sound->mute false count: 2"));
}

TEST_F(ADUtilsTest, AVideoNotWatchedToTheEndReportsFalse) {
    desktopVideos(false);
    std::optional<bool> result;
    ADUtils::OpenAdVideo("level_win_mfzs", [&](bool watched) { result = watched; });
    runFrames(1);
    EXPECT_EQ(result, std::optional<bool>(false));
}

TEST_F(ADUtilsTest, AVideoThatIsNotReadyNeverAnswersAndGivesTheSoundBackAtOnce) {
    desktopVideos(true);
    engine::AudioSource& music = source("music");
    int called = 0;
    ADUtils::OpenAdVideo("dj_mfzs", [&](bool) { ++called; });
    // Checked before a frame runs: the sound must not depend on a result that will not come.
    EXPECT_FALSE(music.mute());
    runFrames(3);
    EXPECT_EQ(called, 0);
    // The callback must not stay registered either, or a later result for this name could reach a
    // handler whose caller has moved on.
    EXPECT_FALSE(Qs::ADManager::Instance()->HasPendingCallback("dj_mfzs"));
}

TEST_F(ADUtilsTest, TheSoundHandlerTakesThePlaceOfTheNextMutingOnly) {
    engine::AudioSource& music = source("music");
    std::vector<bool> handled;
    // The handler is consumed by the first SoundMute: it receives the true, the music stays
    // audible and the slot is empty afterwards. The second call finds no handler and mutes the
    // sources itself, so handled keeps one entry.
    ADUtils::callbackSoundMute = [&](bool mute) { handled.push_back(mute); };
    ADUtils::SoundMute(true);
    EXPECT_EQ(handled, std::vector<bool>{true});
    EXPECT_FALSE(music.mute()) << "the handler mutes instead";
    EXPECT_FALSE(ADUtils::callbackSoundMute);
    ADUtils::SoundMute(true);
    EXPECT_TRUE(music.mute());
    EXPECT_EQ(handled.size(), 1u);
}

TEST_F(ADUtilsTest, WithoutAnSdkNothingIsReadyAndNothingOpens) {
    EXPECT_FALSE(ADUtils::IsAdReady("level_win_mfzs"));
    EXPECT_FALSE(ADUtils::IsAdBeOpenInLevel("level_win", 3));
    ADUtils::OpenAd("level_win");
    // OpenAd without an SDK must not leave a message waiting in the scene for a later frame.
    EXPECT_EQ(scene().queuedMessages(), 0u);
}

} // namespace

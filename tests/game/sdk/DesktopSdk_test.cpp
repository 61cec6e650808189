// DesktopSdk: the --sdk file (every member optional, errors naming the file and the position),
// the --channel override, readiness of placements and the reset to stub answers.
#include "support/EngineFixture.h"

#include "engine/core/StaticState.h"
#include "game/sdk/DesktopSdk.h"

#include <gmock/gmock.h>

using Qs::DesktopSdk;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

class DesktopSdkTest : public testsupport::EngineFixture {};

// Also used by the reset test at the end, which relies on its channel and on "dj_mfzs" being
// listed as ready.
constexpr const char* kFullFile = R"({
  "channel": "google", "projectId": "p1", "appId": "a1", "imei": "i1", "lsn": "u1",
  "packageName": "org.example.tankorb", "redPacketSwitch": "1",
  "adsReady": ["level_win_mfzs", "dj_mfzs"], "adsReadyAll": false, "videoWatched": true,
  "videoDelay": 1.5, "adOpenInLevel": true, "supportExit": true,
  "login": true, "userInfo": "{\"openid\":\"o1\",\"accesstoken\":\"t1\"}", "userInfoResult": true
})";

TEST_F(DesktopSdkTest, AFileSetsEveryMember) {
    const auto file = writeFile("sdk.json", kFullFile);
    // `LoadFile` reports by its return value: an empty text means success, anything else is the
    // error. The assertion stops the test here, because the checks below mean nothing without a
    // loaded file.
    ASSERT_EQ(DesktopSdk::LoadFile(file), "");
    const DesktopSdk::Config& c = DesktopSdk::config();
    EXPECT_EQ(c.channel, "google");
    EXPECT_EQ(c.projectId, "p1");
    EXPECT_EQ(c.appId, "a1");
    EXPECT_EQ(c.imei, "i1");
    EXPECT_EQ(c.lsn, "u1");
    EXPECT_EQ(c.packageName, "org.example.tankorb");
    EXPECT_EQ(c.redPacketSwitch, "1");
    EXPECT_EQ(c.adsReady, (std::vector<std::string>{"level_win_mfzs", "dj_mfzs"}));
    EXPECT_FALSE(c.adsReadyAll);
    EXPECT_TRUE(c.videoWatched);
    EXPECT_DOUBLE_EQ(c.videoDelay, 1.5);
    EXPECT_TRUE(c.adOpenInLevel);
    EXPECT_TRUE(c.supportExit);
    EXPECT_TRUE(c.login);
    // The member is a string that happens to hold JSON. Only the escapes of the outer file are
    // resolved; the inner text is handed on unparsed.
    EXPECT_EQ(c.userInfo, R"({"openid":"o1","accesstoken":"t1"})");
    EXPECT_TRUE(c.userInfoResult);
}

TEST_F(DesktopSdkTest, AbsentMembersKeepTheStubAnswers) {
    ASSERT_EQ(DesktopSdk::LoadFile(writeFile("sdk.json", R"({"imei": "i9"})")), "");
    const DesktopSdk::Config& c = DesktopSdk::config();
    EXPECT_EQ(c.imei, "i9");
    EXPECT_EQ(c.channel, "");
    EXPECT_TRUE(c.adsReady.empty());
    EXPECT_FALSE(c.videoWatched);
    EXPECT_FALSE(c.login);
    // The delay is the one stub answer here that is not empty or false: 3 seconds unless the file
    // says otherwise.
    EXPECT_DOUBLE_EQ(c.videoDelay, 3.0);
}

TEST_F(DesktopSdkTest, BadFilesAreErrorsThatNameTheFileAndLeaveTheConfigurationAlone) {
    // Loaded first so that there is a known value to lose: each bad file below must leave "huawei"
    // in place.
    ASSERT_EQ(DesktopSdk::LoadFile(writeFile("good.json", R"({"channel": "huawei"})")), "");
    struct Case {
        const char* text;
        const char* expected; // after "<file>:"
    };
    // The syntax error is a missing colon on the third line, hence "3:" after the file name;
    // errors about a member give its name instead of a line. A list with one wrong entry is
    // refused whole, a negative delay gets the message of a wrong type, and a misspelt member is
    // an error and not ignored.
    const std::vector<Case> cases{
        {"{\n  \"channel\": \"x\",\n  \"imei\" \"i1\"\n}", "3:"},
        {R"(["channel"])", " the desktop SDK file must hold a JSON object"},
        {R"({"channel": 5})", " member \"channel\" must be a string"},
        {R"({"login": "yes"})", " member \"login\" must be true or false"},
        {R"({"adsReady": "dj_mfzs"})", " member \"adsReady\" must be a list"},
        {R"({"adsReady": ["dj_mfzs", 3]})", " member \"adsReady\" must be a list"},
        {R"({"videoDelay": -1})", " member \"videoDelay\" must be a number"},
        {R"({"adReady": ["dj_mfzs"]})", " unknown member \"adReady\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto file = writeFile("bad.json", c.text);
        const std::string error = DesktopSdk::LoadFile(file);
        // Only the start is compared, so the rest of the parser's wording after "3:" may change
        // freely.
        EXPECT_THAT(error, StartsWith(file.string() + ":" + c.expected));
        // The first bad file holds a valid channel "x" before its error. That it does not show
        // here means a file is taken over completely or not at all.
        EXPECT_EQ(DesktopSdk::config().channel, "huawei");
    }
    EXPECT_THAT(DesktopSdk::LoadFile(tempDir() / "missing.json"), HasSubstr("missing.json: cannot read"));
}

TEST_F(DesktopSdkTest, TheChannelOptionWinsOverTheFileInEitherOrder) {
    const auto file = writeFile("sdk.json", R"({"channel": "google", "imei": "i1"})");
    // Named before the file is read: loading must not put "google" over it, yet the other members
    // of the file still apply.
    DesktopSdk::SetChannel("testad");
    ASSERT_EQ(DesktopSdk::LoadFile(file), "");
    EXPECT_EQ(DesktopSdk::config().channel, "testad");
    EXPECT_EQ(DesktopSdk::config().imei, "i1");

    // Clears the named channel as well as the file, so that the second half really tests the other
    // order.
    DesktopSdk::Reset();
    ASSERT_EQ(DesktopSdk::LoadFile(file), "");
    DesktopSdk::SetChannel("oppo");
    EXPECT_EQ(DesktopSdk::config().channel, "oppo");
    EXPECT_EQ(DesktopSdk::config().imei, "i1");
}

// The program plays its own release channel only when nothing named one, not even "".
TEST_F(DesktopSdkTest, KnowsWhetherAChannelWasNamed) {
    // A null pointer means the step is left out, which is not the same as an empty text: an empty
    // channel in the file still counts as named.
    struct Case {
        const char* name;
        const char* file; // nullptr: no file
        const char* option; // nullptr: no --channel
        bool named;
    };
    const std::vector<Case> cases{
        {"nothing", nullptr, nullptr, false},
        {"a file without a channel", R"({"imei": "i1"})", nullptr, false},
        {"a file with a channel", R"({"channel": "oppo"})", nullptr, true},
        {"a file with an empty channel", R"({"channel": ""})", nullptr, true},
        {"the option", nullptr, "test", true},
        {"the option and a file without one", R"({"imei": "i1"})", "google", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed before each case, since a channel named in one case would make the next one look
        // named too.
        DesktopSdk::Reset();
        // The option comes before the file, so the last case checks that a file without a channel
        // does not undo it.
        if (c.option)
            DesktopSdk::SetChannel(c.option);
        if (c.file) {
            ASSERT_EQ(DesktopSdk::LoadFile(writeFile("sdk.json", c.file)), "");
        }
        EXPECT_EQ(DesktopSdk::HasChannel(), c.named);
    }
    DesktopSdk::Reset();
    EXPECT_FALSE(DesktopSdk::HasChannel());
}

TEST_F(DesktopSdkTest, AFolderIsNamedAsSuch) {
    // Writing a file inside it is what brings the folder "sdk" into being.
    writeFile("sdk/x.json", "{}");
    EXPECT_EQ(DesktopSdk::LoadFile(tempDir() / "sdk"), (tempDir() / "sdk").string() + ": is a folder, not a desktop SDK file");
}

TEST_F(DesktopSdkTest, PlacementsAreReadyWhenListedOrAllAreReady) {
    DesktopSdk::Config config;
    config.adsReady = {"dj_mfzs"};
    DesktopSdk::Configure(config);
    EXPECT_TRUE(DesktopSdk::IsAdReady("dj_mfzs"));
    // "dj" is only the beginning of a listed name. Names must match in full.
    EXPECT_FALSE(DesktopSdk::IsAdReady("dj"));
    EXPECT_FALSE(DesktopSdk::IsAdReady(""));
    // The list still holds only "dj_mfzs"; the switch makes other names ready without their being
    // added.
    config.adsReadyAll = true;
    DesktopSdk::Configure(config);
    EXPECT_TRUE(DesktopSdk::IsAdReady("anything"));
}

TEST_F(DesktopSdkTest, WithoutAFileNoPlacementIsReady) {
    // The first two names are ready in the full file above, so their readiness comes from a file
    // and is not built in.
    for (const char* name : {"level_win_mfzs", "dj_mfzs", "exit_game", ""})
        EXPECT_FALSE(DesktopSdk::IsAdReady(name)) << name;
}

TEST_F(DesktopSdkTest, TheResetForgetsFileAndChannel) {
    ASSERT_EQ(DesktopSdk::LoadFile(writeFile("sdk.json", kFullFile)), "");
    DesktopSdk::SetChannel("oppo");
    // The general reset of static state is used here and not `DesktopSdk::Reset`, so this also
    // shows that the SDK takes part in it.
    engine::StaticState::resetAll();
    EXPECT_EQ(DesktopSdk::config().channel, "");
    EXPECT_FALSE(DesktopSdk::IsAdReady("dj_mfzs"));
    // A channel set by option wins over a configuration. If "oppo" had been kept aside,
    // configuring anew would bring it back.
    DesktopSdk::Configure({});
    EXPECT_EQ(DesktopSdk::config().channel, "") << "no channel override survives the reset";
}

} // namespace

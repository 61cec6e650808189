// PlatformUtils: the Java method, argument order and types of every operation on Android; the
// desktop answers from a configuration and the stub answers without one.
#include "support/EngineFixture.h"
#include "support/RecordingJavaBridge.h"

#include "engine/runtime/Engine.h"
#include "game/sdk/DesktopSdk.h"
#include "game/sdk/PlatformUtils.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using Tankorb::PlatformUtils;
using testsupport::RecordingJavaBridge;
using Call = RecordingJavaBridge::Call;
using Returns = RecordingJavaBridge::Returns;

namespace {

class PlatformUtilsTest : public testsupport::EngineFixture {};

// One operation with the single Java call it must cause. The name only labels failures.
struct JavaCase {
    const char* operation;
    std::function<void()> run;
    Call expected;
};

TEST_F(PlatformUtilsTest, EveryOperationCallsItsJavaMethodWithItsArguments) {
    // Return values are thrown away because only the recorded call matters. The two Wechat
    // operations send Java just the integer 1; their callbacks are not among the arguments and
    // stay on the C++ side.
    const std::vector<JavaCase> cases{
        {"GetChannel", [] { (void)PlatformUtils::GetChannel(); }, {"getChannel", Returns::String, {}}},
        {"GetProjectId", [] { (void)PlatformUtils::GetProjectId(); }, {"getPrjid", Returns::String, {}}},
        {"GetAppId", [] { (void)PlatformUtils::GetAppId(); }, {"getAppid", Returns::String, {}}},
        {"GetImei", [] { (void)PlatformUtils::GetImei(); }, {"getImei", Returns::String, {}}},
        {"GetLsn", [] { (void)PlatformUtils::GetLsn(); }, {"getLsn", Returns::String, {}}},
        {"GetPackageName",
         [] { (void)PlatformUtils::GetPackageName(); },
         {"getPkgName", Returns::String, {}}},
        {"GetRedPacketSwitch",
         [] { (void)PlatformUtils::GetRedPacketSwitch(); },
         {"getRedPacketSwitch", Returns::String, {}}},
        {"OpenPrivacyPolicy",
         [] { PlatformUtils::OpenPrivacyPolicy(); },
         {"openPrivacyPolicy", Returns::Void, {}}},
        {"OpenFeedback", [] { PlatformUtils::OpenFeedback(); }, {"openFeedback", Returns::Void, {}}},
        {"OpenUserAgreementByWeb",
         [] { PlatformUtils::OpenUserAgreementByWeb(); },
         {"openUserAgreementByWeb", Returns::Void, {}}},
        {"OpenActivityWeb",
         [] { PlatformUtils::OpenActivityWeb("http://help.example/tx", "Help"); },
         {"openActivityWeb", Returns::Void, {std::string("http://help.example/tx"), std::string("Help")}}},
        {"IsSupportExit", [] { (void)PlatformUtils::IsSupportExit(); }, {"isSupportExit", Returns::Bool, {}}},
        {"OpenExitGame", [] { PlatformUtils::OpenExitGame(); }, {"openExitGame", Returns::Void, {}}},
        {"ShockPhone", [] { PlatformUtils::ShockPhone(); }, {"shockPhone", Returns::Void, {}}},
        {"ApplicationExit", [] { PlatformUtils::ApplicationExit(); }, {"applicationExit", Returns::Void, {}}},
        {"SetKeyEnable", [] { PlatformUtils::SetKeyEnable(); }, {"setKeyEnable", Returns::Void, {}}},
        {"WechatLogin", [] { PlatformUtils::WechatLogin([](bool) {}); }, {"login", Returns::Void, {1}}},
        {"WechatGetUserInfo",
         [] { PlatformUtils::WechatGetUserInfo([](bool, const std::string&) {}); },
         {"getUserInfo", Returns::Void, {1}}},
    };
    // Installed before the first operation, so the whole table takes the Android way and not the
    // desktop one.
    RecordingJavaBridge& vm = RecordingJavaBridge::Install();
    for (const JavaCase& c : cases) {
        SCOPED_TRACE(c.operation);
        // Clears the calls but not the field reads, so the check after the loop covers every
        // operation of the table together.
        vm.calls.clear();
        c.run();
        // Compared as a list of one: a second Java call by the same operation would fail it.
        EXPECT_EQ(vm.calls, std::vector<Call>{c.expected});
    }
    EXPECT_EQ(vm.fieldReads, std::vector<std::string>{"org.tankorb.engine.TankorbPlayer.currentActivity"})
        << "the activity is read once, by the first call";
}

TEST_F(PlatformUtilsTest, AndroidAnswersComeFromJava) {
    RecordingJavaBridge& vm = RecordingJavaBridge::Install();
    vm.stringAnswers = {
        {"getChannel", "huawei"}, {"getPkgName", "org.example.tankorb"}, {"getRedPacketSwitch", "1"}};
    vm.boolAnswers["isSupportExit"] = true;
    EXPECT_EQ(PlatformUtils::GetChannel(), "huawei");
    EXPECT_EQ(PlatformUtils::GetPackageName(), "org.example.tankorb");
    EXPECT_EQ(PlatformUtils::GetRedPacketSwitch(), "1");
    // No answer was set for this method, so the recording bridge returns an empty text, and the
    // operation passes it on without putting a value of its own in its place.
    EXPECT_EQ(PlatformUtils::GetImei(), "");
    EXPECT_TRUE(PlatformUtils::IsSupportExit());
}

TEST_F(PlatformUtilsTest, JavaExceptionsReachTheCaller) {
    RecordingJavaBridge& vm = RecordingJavaBridge::Install();
    vm.throwing = {"shockPhone"};
    EXPECT_THROW(PlatformUtils::ShockPhone(), std::runtime_error);
    // Only the method named above throws. A failed call leaves the bridge usable for the next one.
    EXPECT_NO_THROW(PlatformUtils::SetKeyEnable());
}

TEST_F(PlatformUtilsTest, WithoutAnActivityAndroidCallsFailWithTheBridgeError) {
    RecordingJavaBridge& vm = RecordingJavaBridge::Install();
    // Has to happen before the first operation, because the activity is read only when the bridge
    // is made.
    vm.hasActivity = false;
    try {
        (void)PlatformUtils::GetChannel();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        // The message of `AndroidBridge` arrives unchanged; no desktop answer takes its place.
        EXPECT_STREQ(e.what(), "AndroidManger curActivity is null !");
    }
}

// One question to the SDK with the answer expected once the file is loaded; the answer without a
// file is worked out in the test.
struct DesktopCase {
    const char* operation;
    std::function<std::string()> read;
    std::string configured;
};

TEST_F(PlatformUtilsTest, TheDesktopAnswersFromItsFileAndLikeAStubWithout) {
    // The yes/no operation is turned into text so that it fits the same table as the others.
    const std::vector<DesktopCase> cases{
        {"GetChannel", [] { return PlatformUtils::GetChannel(); }, "google"},
        {"GetProjectId", [] { return PlatformUtils::GetProjectId(); }, "p1"},
        {"GetAppId", [] { return PlatformUtils::GetAppId(); }, "a1"},
        {"GetImei", [] { return PlatformUtils::GetImei(); }, "i1"},
        {"GetLsn", [] { return PlatformUtils::GetLsn(); }, "u1"},
        {"GetPackageName", [] { return PlatformUtils::GetPackageName(); }, "org.example.tankorb"},
        {"GetRedPacketSwitch", [] { return PlatformUtils::GetRedPacketSwitch(); }, "1"},
        {"IsSupportExit", [] { return std::string(PlatformUtils::IsSupportExit() ? "true" : "false"); },
         "true"},
    };
    for (const DesktopCase& c : cases) {
        SCOPED_TRACE(c.operation);
        // `IsSupportExit` reads "false" without a file, the others an empty text. One side is made
        // a `std::string` so that the letters are compared and not the pointers.
        const std::string stub = c.operation == std::string("IsSupportExit") ? "false" : "";
        // Besides checking the stub answers, this pass uses every operation once before the file
        // exists. The second pass then fails for any answer that was kept from the first.
        EXPECT_EQ(c.read(), stub) << "no file";
    }
    const auto file = writeFile("sdk.json", R"({"channel": "google", "projectId": "p1", "appId": "a1",
        "imei": "i1", "lsn": "u1", "packageName": "org.example.tankorb", "redPacketSwitch": "1",
        "supportExit": true})");
    ASSERT_EQ(Qs::DesktopSdk::LoadFile(file), "");
    for (const DesktopCase& c : cases) {
        SCOPED_TRACE(c.operation);
        EXPECT_EQ(c.read(), c.configured) << "read at every call: a manager made earlier sees the file";
    }
    // An option given after the file has been read is seen by the next call as well.
    Qs::DesktopSdk::SetChannel("testad");
    EXPECT_EQ(PlatformUtils::GetChannel(), "testad");
}

TEST_F(PlatformUtilsTest, LeavingTheApplicationEndsTheDesktopProgram) {
    // On the desktop neither of these two ends the program, although the first is about leaving
    // the game.
    PlatformUtils::OpenExitGame();
    PlatformUtils::ShockPhone();
    EXPECT_FALSE(engine().quitRequested());
    // Leaves a request on the engine that can be read as a flag; the call itself returns, so the
    // test can go on.
    PlatformUtils::ApplicationExit();
    EXPECT_TRUE(engine().quitRequested());
}

TEST_F(PlatformUtilsTest, ManagersAreMadeOnFirstUseUnderTheirClassNames) {
    // Must come before any operation, since the first use creates the object.
    EXPECT_EQ(scene().findByName("CoreManager"), nullptr);
    (void)PlatformUtils::GetChannel();
    (void)PlatformUtils::IsSupportExit();
    // This call and the three around it are together enough to bring all four managers into the
    // scene.
    PlatformUtils::ShockPhone();
    PlatformUtils::WechatLogin([](bool) {});
    // The objects are looked up by name, so these names are part of what is expected, as messages
    // are sent to objects by name.
    for (const char* name : {"CoreManager", "PayManager", "ToolManager", "SocialManager"})
        EXPECT_NE(scene().findByName(name), nullptr) << name;
}

} // namespace

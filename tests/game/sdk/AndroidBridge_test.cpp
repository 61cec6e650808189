// AndroidBridge: the activity read once from the player class, the error without one (and a
// later try once there is one), and calls passed on with their return types.
#include "support/EngineFixture.h"
#include "support/RecordingJavaBridge.h"

#include "game/sdk/AndroidBridge.h"

#include <stdexcept>

using Qs::AndroidBridge;
using testsupport::RecordingJavaBridge;
using Call = RecordingJavaBridge::Call;
using Returns = RecordingJavaBridge::Returns;

namespace {

class AndroidBridgeTest : public testsupport::EngineFixture {};

// Turns the outcome of making the bridge into text, so that failure and success can be compared in
// the same way. Only `std::runtime_error` is caught; any other exception fails the test that
// called this.
std::string creationError() {
    try {
        (void)AndroidBridge::Instance();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

TEST_F(AndroidBridgeTest, WithoutAnActivityTheBridgeCannotBeMade) {
    // No Java bridge has been installed at this point. A missing VM and a missing activity give
    // the same message.
    EXPECT_EQ(creationError(), "AndroidManger curActivity is null !") << "no Java VM";
    RecordingJavaBridge& vm = RecordingJavaBridge::Install();
    vm.hasActivity = false;
    EXPECT_EQ(creationError(), "AndroidManger curActivity is null !") << "a VM without an activity";
    // The failed attempts must leave no half-made bridge behind, or this one could not succeed.
    vm.hasActivity = true;
    EXPECT_EQ(creationError(), "(no error)") << "a failed creation is tried again on the next use";
    (void)AndroidBridge::Instance();
    // Two reads for four attempts: the first attempt had no VM to read from, the second found no
    // activity, the third succeeded, and the last used the bridge already made.
    EXPECT_EQ(vm.fieldReads, (std::vector<std::string>{"org.tankorb.engine.TankorbPlayer.currentActivity",
                                                       "org.tankorb.engine.TankorbPlayer.currentActivity"}));
}

TEST_F(AndroidBridgeTest, CallsGoToTheActivityWithTheirReturnTypes) {
    RecordingJavaBridge& vm = RecordingJavaBridge::Install();
    // The answers are set by method name and differ in type. Each call below must ask for the type
    // its answer is stored under.
    vm.stringAnswers["getChannel"] = "oppo";
    vm.boolAnswers["isAdReady"] = true;
    vm.intAnswers["getNetState"] = 2;
    AndroidBridge& bridge = AndroidBridge::Instance();
    // Without a template argument the call is made as `Void`; `std::string`, `bool` and `int`
    // select the other kinds, as the recorded list below shows.
    bridge.CallFun("setKeyEnable");
    bridge.CallFun("login", {1});
    EXPECT_EQ(bridge.CallFun<std::string>("getChannel"), "oppo");
    EXPECT_TRUE(bridge.CallFun<bool>("isAdReady", {std::string("dj_mfzs")}));
    EXPECT_EQ(bridge.CallFun<int>("getNetState"), 2);
    // One comparison covers order, return kinds and arguments; the 1 passed to "login" must stay
    // an integer.
    EXPECT_EQ(vm.calls, (std::vector<Call>{{"setKeyEnable", Returns::Void, {}},
                                           {"login", Returns::Void, {1}},
                                           {"getChannel", Returns::String, {}},
                                           {"isAdReady", Returns::Bool, {std::string("dj_mfzs")}},
                                           {"getNetState", Returns::Int, {}}}));
}

TEST_F(AndroidBridgeTest, JavaExceptionsPropagate) {
    RecordingJavaBridge& vm = RecordingJavaBridge::Install();
    vm.throwing = {"openAd"};
    // The failure on the Java side reaches C++ as `std::runtime_error`.
    EXPECT_THROW(AndroidBridge::Instance().CallFun("openAd", {std::string("x")}), std::runtime_error);
    // The call is recorded although it throws, and only once: the bridge does not try again.
    EXPECT_EQ(vm.calls.size(), 1u);
}

} // namespace

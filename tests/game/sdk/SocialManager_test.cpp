// SocialManager: one pending slot per request kind (a later request replaces the earlier one),
// the parsing of "LoginCallBack" and "GetUserInfoCallBack", and the desktop answers arriving as
// messages on a later frame.
#include "support/EngineFixture.h"

#include "game/sdk/DesktopSdk.h"
#include "game/sdk/SocialManager.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

using Qs::SocialManager;

namespace {

// The tests play the SDK's part themselves by calling LoginCallBack and GetUserInfoCallBack with a
// message. Only the last two let the desktop implementation answer, and those have to run a frame
// first.
class SocialManagerTest : public testsupport::EngineFixture {
protected:
    SocialManager& manager() { return *SocialManager::Instance(); }
};

TEST_F(SocialManagerTest, ALaterLoginReplacesThePendingOne) {
    std::vector<std::string> calls;
    // Both callbacks write into one vector, so the comparison below shows which of them ran and
    // how often. Had the first stayed pending, "first:true" would be in the list as well.
    manager().Login(1, [&](bool ok) { calls.push_back(ok ? "first:true" : "first:false"); });
    manager().Login(1, [&](bool ok) { calls.push_back(ok ? "second:true" : "second:false"); });
    manager().LoginCallBack("true");
    EXPECT_EQ(calls, std::vector<std::string>{"second:true"});
    EXPECT_FALSE(manager().HasPendingLogin());
    // A second result finds the slot already empty. The size stays 1 because the slot is cleared
    // when it is answered.
    manager().LoginCallBack("true");
    EXPECT_EQ(calls.size(), 1u) << "the callback is dropped after its result";
}

TEST_F(SocialManagerTest, OnlyTheExactTextTrueIsASuccessfulLogin) {
    // "True" shows that case matters, "true " that nothing is trimmed, and "" that an empty
    // message is still an answer, namely a failure.
    const std::vector<std::pair<const char*, bool>> cases{
        {"true", true}, {"false", false}, {"True", false}, {"", false}, {"true ", false}};
    for (const auto& [message, expected] : cases) {
        SCOPED_TRACE(message);
        // The optional separates a callback that never ran from one that ran with false; a plain
        // bool would let the four failing cases pass without any answer.
        std::optional<bool> result;
        // Each case needs its own request, since the result before it emptied the slot.
        manager().Login(1, [&result](bool ok) { result = ok; });
        manager().LoginCallBack(message);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, expected);
    }
}

TEST_F(SocialManagerTest, UserInfoMessagesSplitIntoRecordAndOutcome) {
    struct Case {
        const char* message;
        bool ok;
        const char* record;
    };
    // The text is cut at the last "#" and only "true" after it counts as success: "x#yes" gives
    // the record "x" and a failure. A record may also be empty, as in "#true".
    const std::vector<Case> cases{
        {"x#true", true, "x"},
        {"x#yes", false, "x"},
        {"x#false", false, "x"},
        {"#true", true, ""},
        // the record may hold "#" itself: the outcome is after the last one
        {R"({"nickname":"a#b"}#true)", true, R"({"nickname":"a#b"})"},
        // no outcome at all: a failure that still hands over the text
        {"broken", false, "broken"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::optional<std::pair<bool, std::string>> result;
        manager().GetUserInfo(1,
                              [&result](bool ok, const std::string& record) { result.emplace(ok, record); });
        manager().GetUserInfoCallBack(c.message);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->first, c.ok);
        EXPECT_EQ(result->second, c.record);
        // The slot is emptied by a malformed message too, so "broken" leaves no request waiting.
        EXPECT_FALSE(manager().HasPendingUserInfo());
    }
}

TEST_F(SocialManagerTest, ResultsWithoutAPendingRequestDoNothing) {
    manager().LoginCallBack("true");
    manager().GetUserInfoCallBack("x#true");
    int logins = 0;
    manager().Login(1, [&](bool) { ++logins; });
    // Now a login is pending but no user info, which shows that the two kinds of request keep
    // separate slots.
    manager().GetUserInfoCallBack("x#true");
    EXPECT_EQ(logins, 0) << "a user-info result does not answer a login";
    EXPECT_TRUE(manager().HasPendingLogin());
}

TEST_F(SocialManagerTest, ACallbackMayStartTheNextRequest) {
    int calls = 0;
    // The callback is a named std::function held by reference so that it can pass itself on. Only
    // the first run asks again: "false" makes calls 1 and starts a login, "true" makes it 2 and
    // ends the chain.
    std::function<void(bool)> retry = [&](bool) {
        if (++calls == 1)
            manager().Login(1, retry);
    };
    manager().Login(1, retry);
    manager().LoginCallBack("false");
    // This holds only if the slot is emptied before the callback runs. Emptying it afterwards
    // would wipe out the request that the callback has just made.
    EXPECT_TRUE(manager().HasPendingLogin());
    manager().LoginCallBack("true");
    EXPECT_EQ(calls, 2);
}

TEST_F(SocialManagerTest, TheDesktopAnswersFromItsConfigurationOnALaterFrame) {
    Qs::DesktopSdk::Config config;
    config.login = true;
    config.userInfo = R"({"openid":"o1","accesstoken":"t1"})";
    config.userInfoResult = true;
    Qs::DesktopSdk::Configure(config);

    std::optional<bool> login;
    std::optional<std::pair<bool, std::string>> info;
    manager().Login(1, [&](bool ok) { login = ok; });
    manager().GetUserInfo(1, [&](bool ok, const std::string& record) { info.emplace(ok, record); });
    // Neither answer may arrive inside the request call itself, so callers can rely on their own
    // code finishing first.
    EXPECT_FALSE(login.has_value());
    EXPECT_FALSE(info.has_value());

    runFrames(1);
    EXPECT_EQ(login, std::optional<bool>(true));
    ASSERT_TRUE(info.has_value());
    EXPECT_TRUE(info->first);
    EXPECT_EQ(info->second, config.userInfo);
}

TEST_F(SocialManagerTest, WithoutAConfigurationTheDesktopLoginFails) {
    std::optional<bool> login;
    std::optional<std::pair<bool, std::string>> info;
    manager().Login(1, [&](bool ok) { login = ok; });
    manager().GetUserInfo(1, [&](bool ok, const std::string& record) { info.emplace(ok, record); });
    runFrames(1);
    EXPECT_EQ(login, std::optional<bool>(false));
    // A failed request is still answered, with an empty record. The outer parentheses keep the
    // comma in the template arguments from splitting the macro's arguments.
    EXPECT_EQ(info, (std::optional<std::pair<bool, std::string>>({false, ""})));
}

} // namespace

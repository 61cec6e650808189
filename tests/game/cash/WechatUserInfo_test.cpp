// WechatUserInfo: the SDK's user record by field name, and errors that never quote the access
// token.
#include "game/cash/WechatUserInfo.h"

#include <gtest/gtest.h>
#include <string>

using Tankorb::WechatUserInfo;

namespace {

TEST(WechatUserInfo, ReadsTheRecord) {
    WechatUserInfo info;
    // The unknown member unionid is skipped without an error.
    ASSERT_EQ(
        info.Parse(R"({"openid":"o1","accesstoken":"t1","nickname":"昵称","headimgUrl":"http://img","sex":2,)"
                   R"("unionid":"ignored"})"),
        "");
    EXPECT_EQ(info.openid, "o1");
    EXPECT_EQ(info.accesstoken, "t1");
    EXPECT_EQ(info.nickname, "昵称");
    EXPECT_EQ(info.headimgUrl, "http://img");
    EXPECT_EQ(info.sex, 2);

    // Only openid is given, and the missing members keep their defaults, so a successful parse
    // does not promise a token.
    WechatUserInfo partial;
    ASSERT_EQ(partial.Parse(R"({"openid":"o1"})"), "");
    EXPECT_EQ(partial.accesstoken, "");
    EXPECT_EQ(partial.sex, 0);
}

TEST(WechatUserInfo, BrokenRecordsAreErrorsThatDoNotQuoteTheToken) {
    // The token appears in broken syntax, in valid JSON with a wrong member kind, and in an array
    // instead of an object, because each may fail at a different point with a different message.
    const char* cases[] = {
        R"({"openid":"o1","accesstoken":"SECRETTOKEN)",
        R"({"openid":"o1","accesstoken":"SECRETTOKEN" "x"})",
        R"({"openid":"o1","accesstoken":SECRETTOKEN})",
        R"({"accesstoken":"SECRETTOKEN","sex":"1"})",
        R"(["SECRETTOKEN"])",
        "",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        WechatUserInfo info;
        const std::string error = info.Parse(text);
        EXPECT_NE(error, "");
        // Searching for the start of the token also catches a message that quotes only a piece of
        // it.
        EXPECT_EQ(error.find("SECRET"), std::string::npos) << error;
    }
}

} // namespace

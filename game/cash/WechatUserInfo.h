// The messaging-app (WeChat) user record that the SDK's user-info call returns as JSON text.
// Only `openid` and `accesstoken` are used: they fill the payout request. The access token is a
// credential; nothing here logs it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace Tankorb {

class WechatUserInfo {
public:
    std::string openid;
    std::string accesstoken; // credential
    std::string nickname;
    std::string headimgUrl;
    int sex = 0;

    // Reads the SDK's text: "" on success, else the error ("wechat user info:1:2: ...", or the
    // member of the wrong kind). Absent members keep their values. Never throws.
    [[nodiscard]] std::string Parse(std::string_view text);
    // Reads the members by name; throws CashJson::Error on a member of the wrong kind.
    void ReadFields(const nlohmann::json& j);
};

} // namespace Tankorb

#include "game/cash/WechatUserInfo.h"

#include "game/cash/CashJson.h"

#include <exception>

namespace Tankorb {

std::string WechatUserInfo::Parse(std::string_view text) {
    try {
        ReadFields(CashJson::ParseObject(text, "wechat user info"));
        return {};
    } catch (const std::exception& e) {
        // The parser quotes the text it last read, which may be part of the access token.
        std::string error = e.what();
        if (auto quote = error.find("; last read"); quote != std::string::npos)
            error.erase(quote);
        return error;
    }
}

void WechatUserInfo::ReadFields(const nlohmann::json& j) {
    CashJson::Read(j, "openid", openid);
    CashJson::Read(j, "accesstoken", accesstoken);
    CashJson::Read(j, "nickname", nickname);
    CashJson::Read(j, "headimgUrl", headimgUrl);
    CashJson::Read(j, "sex", sex);
}

} // namespace Tankorb

#include "game/cash/TixianRequest.h"

#include "game/cash/HongbaoSender.h"
#include "game/sdk/PlatformUtils.h"

#include <fmt/format.h>

namespace Tankorb {

TixianRequest::TixianRequest() : package(PlatformUtils::GetPackageName()) {}

std::string TixianRequest::AmountText(float yuan) {
    // fmt writes the shortest text that reads back as the same float, with '.' whatever the
    // locale, and without a trailing ".0" for whole numbers.
    return fmt::format("{}", yuan);
}

std::string TixianRequest::url() const {
    return HongbaoSender::serverBase() + PATH;
}

void TixianRequest::CalcSign() {
    sign = md5(identityText() + openid + accessToken + amount + md5Key());
}

nlohmann::ordered_json TixianRequest::ToJson() const {
    nlohmann::ordered_json j = HongbaoRequest::ToJson();
    j["amount"] = amount;
    j["openid"] = openid;
    j["accessToken"] = accessToken;
    j["type"] = type;
    j["package"] = package;
    j["sign"] = sign;
    return j;
}

nlohmann::ordered_json TixianRequest::ToLogJson() const {
    nlohmann::ordered_json j = ToJson();
    j["accessToken"] = "***";
    return j;
}

std::vector<std::string> TixianRequest::secretValues() const {
    if (accessToken.empty())
        return {};
    return {accessToken};
}

} // namespace Tankorb

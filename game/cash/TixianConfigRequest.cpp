/*
 * Supplies the address, signature and body of the configuration request. CalcSign must run after
 * the last change to a signed field and before ToJson, which copies `sign` as it stands.
 */
#include "game/cash/TixianConfigRequest.h"

#include "game/cash/HongbaoSender.h"

namespace Tankorb {

std::string TixianConfigRequest::url() const {
    return HongbaoSender::serverBase() + PATH;
}

void TixianConfigRequest::CalcSign() {
    // The server signs the bool as lower-case text.
    sign = md5(identityText() + (isNewUser ? "true" : "false") + md5Key());
}

nlohmann::ordered_json TixianConfigRequest::ToJson() const {
    nlohmann::ordered_json j = HongbaoRequest::ToJson();
    j["isNewUser"] = isNewUser;
    j["sign"] = sign;
    return j;
}

} // namespace Tankorb

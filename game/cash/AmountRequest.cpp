/*
 * Builds the signed body of a balance report. CalcSign stores the digest in a field that ToJson
 * only copies, so it must run after the numbers are set and before ToJson.
 */
#include "game/cash/AmountRequest.h"

#include "game/cash/HongbaoSender.h"

namespace Tankorb {

std::string AmountRequest::url() const {
    return HongbaoSender::serverBase() + PATH;
}

void AmountRequest::CalcSign() {
    sign = md5(identityText() + std::to_string(redBalance) + std::to_string(videoNums) + md5Key());
}

nlohmann::ordered_json AmountRequest::ToJson() const {
    nlohmann::ordered_json j = HongbaoRequest::ToJson();
    j["redBalance"] = redBalance;
    j["videoNums"] = videoNums;
    j["sign"] = sign;
    return j;
}

} // namespace Tankorb

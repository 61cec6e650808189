/*
 * Reads and checks the answer to a balance report: ReadFields fills the two numbers and the
 * received sign, then isSignValid recomputes the digest from those numbers and the request's
 * identity and compares the two.
 */
#include "game/cash/AmountResponse.h"

#include "game/cash/AmountRequest.h"
#include "game/cash/Encoder.h"

namespace Tankorb {

// The numbers are joined as decimal text with no separator, so 5 and 100 enter the digest as
// "5100". Changing the order of the parts changes the digest.
std::string AmountResponse::ExpectedSign(const AmountRequest& req) const {
    // The identity comes from the request that was sent, the numbers from this answer.
    return Encoder::EncodeMD5(req.lsn + req.appid + req.pid + req.imei + std::to_string(redBalance) +
                                  std::to_string(maxBalance) + resMd5Key(),
                              "UTF-8");
}

bool AmountResponse::isSignValid(const AmountRequest& req) const {
    return sign == ExpectedSign(req);
}

void AmountResponse::ReadFields(const nlohmann::json& j) {
    HongbaoResponse::ReadFields(j);
    CashJson::Read(j, "redBalance", redBalance);
    CashJson::Read(j, "maxBalance", maxBalance);
    CashJson::Read(j, "sign", sign);
}

nlohmann::ordered_json AmountResponse::ToJson() const {
    nlohmann::ordered_json j = HongbaoResponse::ToJson();
    j["redBalance"] = redBalance;
    j["maxBalance"] = maxBalance;
    j["sign"] = sign;
    return j;
}

} // namespace Tankorb

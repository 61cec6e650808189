/*
 * Reads and writes the payout answer: the common response fields go through the base class first,
 * then the history list is added. The signature check accepts any answer without looking at the
 * request.
 */
#include "game/cash/TixianResponse.h"

namespace Tankorb {

bool TixianResponse::isSignValid(const TixianRequest&) const {
    return true; // payout answers are not signed
}

void TixianResponse::ReadFields(const nlohmann::json& j) {
    HongbaoResponse::ReadFields(j);
    CashJson::ReadArray(j, "withdrawHistory", withdrawHistory);
}

nlohmann::ordered_json TixianResponse::ToJson() const {
    nlohmann::ordered_json j = HongbaoResponse::ToJson();
    j["withdrawHistory"] = nlohmann::ordered_json::array();
    for (const TixianHistory& h : withdrawHistory)
        j["withdrawHistory"].push_back(h.ToJson());
    return j;
}

} // namespace Tankorb

/*
 * Maps one history entry to and from JSON; `amount` stays text in both directions, so it is never
 * parsed or rounded.
 */
#include "game/cash/TixianHistory.h"

#include "game/cash/CashJson.h"

namespace Tankorb {

void TixianHistory::ReadFields(const nlohmann::json& j) {
    CashJson::Read(j, "date", date);
    CashJson::Read(j, "amount", amount);
    CashJson::Read(j, "desc", desc);
}

nlohmann::ordered_json TixianHistory::ToJson() const {
    nlohmann::ordered_json j;
    j["date"] = date;
    j["amount"] = amount;
    j["desc"] = desc;
    return j;
}

} // namespace Tankorb

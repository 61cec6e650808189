/*
 * Maps one withdrawal tier to and from a JSON object with the same four member names; the ordered
 * object keeps them in the order they are set.
 */
#include "game/cash/TixianConfigActivity.h"

#include "game/cash/CashJson.h"

namespace Tankorb {

void TixianConfigActivity::ReadFields(const nlohmann::json& j) {
    CashJson::Read(j, "type", type);
    CashJson::Read(j, "amount", amount);
    CashJson::Read(j, "isComplete", isComplete);
    CashJson::Read(j, "desc", desc);
}

nlohmann::ordered_json TixianConfigActivity::ToJson() const {
    nlohmann::ordered_json j;
    j["type"] = type;
    j["amount"] = amount;
    j["isComplete"] = isComplete;
    j["desc"] = desc;
    return j;
}

} // namespace Tankorb

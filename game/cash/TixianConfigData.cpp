/*
 * Converts the configuration data to and from JSON, handing each tier and each history entry to
 * its own class. Members are read straight into this object, so a throw halfway leaves the earlier
 * ones already changed.
 */
#include "game/cash/TixianConfigData.h"

#include "game/cash/CashJson.h"

namespace Tankorb {

void TixianConfigData::ReadFields(const nlohmann::json& j) {
    CashJson::Read(j, "timestamp", timestamp);
    CashJson::Read(j, "loginDays", loginDays);
    CashJson::Read(j, "descriptionUrl", descriptionUrl);
    CashJson::ReadArray(j, "withdrawActivity", withdrawActivity);
    CashJson::ReadArray(j, "withdrawHistory", withdrawHistory);
    CashJson::Read(j, "sign", sign);
}

nlohmann::ordered_json TixianConfigData::ToJson() const {
    nlohmann::ordered_json j;
    j["timestamp"] = timestamp;
    j["loginDays"] = loginDays;
    j["descriptionUrl"] = descriptionUrl;
    // Set to an array before the loop, so an empty list is written as [] and not as null.
    j["withdrawActivity"] = nlohmann::ordered_json::array();
    for (const TixianConfigActivity& a : withdrawActivity)
        j["withdrawActivity"].push_back(a.ToJson());
    j["withdrawHistory"] = nlohmann::ordered_json::array();
    for (const TixianHistory& h : withdrawHistory)
        j["withdrawHistory"].push_back(h.ToJson());
    j["sign"] = sign;
    return j;
}

} // namespace Tankorb

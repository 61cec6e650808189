// The `data` of the withdrawal-configuration answer: the tiers, the history, the help page and
// the signature over the request's identity and `timestamp`.
#pragma once

#include "game/cash/TixianConfigActivity.h"
#include "game/cash/TixianHistory.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Tankorb {

class TixianConfigData {
public:
    std::string timestamp; // signed
    int loginDays = 0;
    std::string descriptionUrl; // address of the withdrawal help page
    std::vector<TixianConfigActivity> withdrawActivity;
    std::vector<TixianHistory> withdrawHistory;
    std::string sign;

    // Reads the members by name; throws CashJson::Error on a member of the wrong kind.
    void ReadFields(const nlohmann::json& j);
    [[nodiscard]] nlohmann::ordered_json ToJson() const;
};

} // namespace Tankorb

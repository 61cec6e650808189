// One past withdrawal as the server lists it (in the configuration answer and the payout
// answer); every field is text and shown as it comes.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace Tankorb {

class TixianHistory {
public:
    std::string date;
    std::string amount;
    std::string desc;

    // Reads the members by name; throws CashJson::Error on a member of the wrong kind.
    void ReadFields(const nlohmann::json& j);
    [[nodiscard]] nlohmann::ordered_json ToJson() const;
};

} // namespace Tankorb

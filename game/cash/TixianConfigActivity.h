// One withdrawal tier of the configuration answer: its type (how it is paid, see HongbaoData),
// its amount in yuan, whether the player already withdrew it, and its description.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace Tankorb {

class TixianConfigActivity {
public:
    int type = 0;
    float amount = 0.0f; // yuan
    bool isComplete = false;
    std::string desc;

    // Reads the members by name; throws CashJson::Error on a member of the wrong kind.
    void ReadFields(const nlohmann::json& j);
    [[nodiscard]] nlohmann::ordered_json ToJson() const;
};

} // namespace Tankorb

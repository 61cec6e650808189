// The claimed flags of the cash tasks, stored as {"gots": [bool, ...]} under
// "cash_task_records": entry i (from 0) is task id i + 1.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace Tankorb {

class CashTaskGotsData {
public:
    std::vector<bool> gots;

    [[nodiscard]] nlohmann::json ToJson() const;
    // Reads "gots"; without an array there, no flags. An entry that is not a boolean counts as
    // not claimed.
    [[nodiscard]] static CashTaskGotsData FromJson(const nlohmann::json& value);
};

} // namespace Tankorb

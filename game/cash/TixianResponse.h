// The answer to a payout request: the withdrawal history after it. It carries no signature, so
// every answer passes the check.
#pragma once

#include "game/cash/HongbaoResponse.h"
#include "game/cash/TixianHistory.h"

#include <vector>

namespace Tankorb {

class TixianRequest;

class TixianResponse : public HongbaoResponse<TixianRequest> {
public:
    std::vector<TixianHistory> withdrawHistory;

    [[nodiscard]] bool isSignValid(const TixianRequest& req) const override;

    void ReadFields(const nlohmann::json& j) override;
    [[nodiscard]] nlohmann::ordered_json ToJson() const override;
};

} // namespace Tankorb

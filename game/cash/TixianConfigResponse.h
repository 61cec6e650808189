// The answer to the withdrawal-configuration request. Its signature and the signed timestamp
// are inside `data`; an answer without `data` cannot be checked, and isSignValid throws, so the
// exchange ends as a failure (a fresh answer with error 1).
#pragma once

#include "game/cash/HongbaoResponse.h"
#include "game/cash/TixianConfigData.h"

#include <optional>
#include <string>

namespace Tankorb {

class TixianConfigRequest;

class TixianConfigResponse : public HongbaoResponse<TixianConfigRequest> {
public:
    std::optional<TixianConfigData> data; // empty when the answer has none (or null)

    // MD5 of req's lsn, appid, pid, imei, then data.timestamp, then resMd5Key(). Throws
    // std::runtime_error when there is no data.
    [[nodiscard]] std::string ExpectedSign(const TixianConfigRequest& req) const;
    // data->sign == ExpectedSign(req), exactly. Throws std::runtime_error when there is no data.
    [[nodiscard]] bool isSignValid(const TixianConfigRequest& req) const override;

    void ReadFields(const nlohmann::json& j) override;
    [[nodiscard]] nlohmann::ordered_json ToJson() const override;
};

} // namespace Tankorb

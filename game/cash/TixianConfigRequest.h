// The withdrawal-configuration request ("/redpackDraw/v1"): tiers, history and help page.
#pragma once

#include "game/cash/HongbaoRequest.h"
#include "game/cash/TixianConfigResponse.h"

#include <string>

namespace Tankorb {

class TixianConfigRequest : public HongbaoRequest {
public:
    using Response = TixianConfigResponse;
    static constexpr const char* PATH = "/redpackDraw/v1";
    static constexpr int TIMEOUT = 3000; // ms

    TixianConfigRequest() = default;

    bool isNewUser = false;
    std::string sign;

    [[nodiscard]] std::string url() const override;
    // sign = MD5 of lsn, appid, pid, imei, "true" or "false" for isNewUser, md5Key().
    void CalcSign() override;
    [[nodiscard]] nlohmann::ordered_json ToJson() const override;
};

} // namespace Tankorb

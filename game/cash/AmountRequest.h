// The balance report ("/diamondtotalpoint/v4"): the player's cash balance in fen and the number
// of videos watched. Answered by AmountResponse, which carries the server's balance limit.
#pragma once

#include "game/cash/AmountResponse.h"
#include "game/cash/HongbaoRequest.h"

#include <string>

namespace Tankorb {

class AmountRequest : public HongbaoRequest {
public:
    using Response = AmountResponse;
    static constexpr const char* PATH = "/diamondtotalpoint/v4";
    static constexpr int TIMEOUT = 1000; // ms

    AmountRequest() = default;

    int redBalance = 0; // fen
    int videoNums = 0;
    std::string sign;

    [[nodiscard]] std::string url() const override;
    // sign = MD5 of lsn, appid, pid, imei, redBalance, videoNums, md5Key().
    void CalcSign() override;
    [[nodiscard]] nlohmann::ordered_json ToJson() const override;
};

} // namespace Tankorb

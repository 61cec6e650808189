// The answer to a balance report: the balance the server keeps and its limit, both in fen,
// signed over the request's identity, these two numbers and the response key.
#pragma once

#include "game/cash/HongbaoResponse.h"

#include <string>

namespace Tankorb {

class AmountRequest;

class AmountResponse : public HongbaoResponse<AmountRequest> {
public:
    int redBalance = 0; // fen
    int maxBalance = 0; // fen
    std::string sign;

    // The signature the server must have written for `req`: MD5 of req's lsn, appid, pid, imei,
    // then this answer's redBalance and maxBalance, then resMd5Key().
    [[nodiscard]] std::string ExpectedSign(const AmountRequest& req) const;
    // sign == ExpectedSign(req), exactly (case-sensitive).
    [[nodiscard]] bool isSignValid(const AmountRequest& req) const override;

    void ReadFields(const nlohmann::json& j) override;
    [[nodiscard]] nlohmann::ordered_json ToJson() const override;
};

} // namespace Tankorb

// The payout request ("/redpackwithdraw/v1"): one withdrawal tier paid to the player's
// messaging-app wallet. `accessToken` is a credential: it is sent and signed but never logged
// (ToLogJson hides its value).
#pragma once

#include "game/cash/HongbaoRequest.h"
#include "game/cash/TixianResponse.h"

#include <string>

namespace Tankorb {

class TixianRequest : public HongbaoRequest {
public:
    using Response = TixianResponse;
    static constexpr const char* PATH = "/redpackwithdraw/v1";
    static constexpr int TIMEOUT = 3000; // ms

    // `package` is the application's package name from the SDK.
    TixianRequest();

    std::string amount = "0"; // yuan, as AmountText writes it
    std::string openid;
    std::string accessToken; // credential
    int type = 0;            // the tier's type
    std::string package;     // sent, not signed
    std::string sign;

    // A tier's amount as the shortest decimal text that reads back as the same float, '.' as
    // the decimal point: "30" for 30, "0.3" for 0.3, "0.01", "100".
    [[nodiscard]] static std::string AmountText(float yuan);

    [[nodiscard]] std::string url() const override;
    // sign = MD5 of lsn, appid, pid, imei, openid, accessToken, amount, md5Key().
    void CalcSign() override;
    [[nodiscard]] nlohmann::ordered_json ToJson() const override;
    // ToJson() with accessToken's value replaced by "***".
    [[nodiscard]] nlohmann::ordered_json ToLogJson() const override;
    // accessToken, when set.
    [[nodiscard]] std::vector<std::string> secretValues() const override;
};

} // namespace Tankorb

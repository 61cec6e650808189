// The base of the four cash-server requests: the identity of the player and the device, read
// from the SDK when the request is built, serialised before the kind's own fields. The
// request-signing key is a build setting (GameSettings::cashRequestKey) and never a field: it is
// not serialised and not logged.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Tankorb {

class HongbaoRequest {
public:
    virtual ~HongbaoRequest() = default;

    // Serialised in this order, before the kind's fields.
    std::string pid;   // the SDK's project id
    std::string lsn;   // the SDK's user serial
    std::string appid; // the SDK's application id
    std::string imei;  // the SDK's device id

    // The request-signing key in force (a setting; default "kvmt4938").
    [[nodiscard]] static std::string md5Key();

    // The chosen server's base address (HongbaoSender::isTest) followed by the kind's path.
    [[nodiscard]] virtual std::string url() const = 0;
    // Fills the kind's `sign` field from the current fields and md5Key().
    virtual void CalcSign() = 0;

    // Every field, base fields first, in declaration order.
    [[nodiscard]] virtual nlohmann::ordered_json ToJson() const;
    // ToJson() with the values of credentials replaced by "***", for the diagnostic log.
    [[nodiscard]] virtual nlohmann::ordered_json ToLogJson() const { return ToJson(); }
    // Values of credentials that no log line may carry (the sender also blanks them out of the
    // answer and error texts it logs). Empty values are not listed.
    [[nodiscard]] virtual std::vector<std::string> secretValues() const { return {}; }

protected:
    // Reads the four identity fields from the SDK (PlatformUtils).
    HongbaoRequest();
    HongbaoRequest(const HongbaoRequest&) = default;
    HongbaoRequest& operator=(const HongbaoRequest&) = default;

    // lsn + appid + pid + imei, the start of every signature.
    [[nodiscard]] std::string identityText() const;
    // MD5 ("UTF-8") of the text.
    [[nodiscard]] static std::string md5(const std::string& text);
};

} // namespace Tankorb

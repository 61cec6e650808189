/*
 * Gathers the identity fields once, at construction, and offers them in two forms: as JSON for
 * sending and as joined text for signing.
 */
#include "game/cash/HongbaoRequest.h"

#include "game/cash/Encoder.h"
#include "game/core/GameSettings.h"
#include "game/sdk/PlatformUtils.h"

namespace Tankorb {

HongbaoRequest::HongbaoRequest()
    : pid(PlatformUtils::GetProjectId()), lsn(PlatformUtils::GetLsn()), appid(PlatformUtils::GetAppId()),
      imei(PlatformUtils::GetImei()) {}

std::string HongbaoRequest::md5Key() {
    return GameSettings::current().cashRequestKey;
}

nlohmann::ordered_json HongbaoRequest::ToJson() const {
    nlohmann::ordered_json j;
    j["pid"] = pid;
    j["lsn"] = lsn;
    j["appid"] = appid;
    j["imei"] = imei;
    return j;
}

// No separators, and not the JSON order: lsn "a", appid "b", pid "c", imei "d" give "abcd".
std::string HongbaoRequest::identityText() const {
    return lsn + appid + pid + imei;
}

std::string HongbaoRequest::md5(const std::string& text) {
    return Encoder::EncodeMD5(text, "UTF-8");
}

} // namespace Tankorb

/*
 * Reads the configuration answer and checks its signature against the request it belongs to, using
 * the timestamp inside `data`.
 */
#include "game/cash/TixianConfigResponse.h"

#include "game/cash/Encoder.h"
#include "game/cash/TixianConfigRequest.h"

#include <stdexcept>

namespace Tankorb {

std::string TixianConfigResponse::ExpectedSign(const TixianConfigRequest& req) const {
    if (!data)
        throw std::runtime_error("TixianConfigResponse has no data to check");
    return Encoder::EncodeMD5(req.lsn + req.appid + req.pid + req.imei + data->timestamp + resMd5Key(),
                              "UTF-8");
}

bool TixianConfigResponse::isSignValid(const TixianConfigRequest& req) const {
    // Computed before `data` is dereferenced, because ExpectedSign throws when it is empty.
    std::string expected = ExpectedSign(req);
    return data->sign == expected;
}

void TixianConfigResponse::ReadFields(const nlohmann::json& j) {
    HongbaoResponse::ReadFields(j);
    auto it = j.find("data");
    // A missing or null member leaves `data` as it was.
    if (it == j.end() || it->is_null())
        return;
    CashJson::RequireObject(*it, "member \"data\"");
    // Filled separately and moved in at the end, so a member of the wrong kind throws without
    // leaving `data` half read.
    TixianConfigData read;
    read.ReadFields(*it);
    data = std::move(read);
}

nlohmann::ordered_json TixianConfigResponse::ToJson() const {
    nlohmann::ordered_json j = HongbaoResponse::ToJson();
    j["data"] = data ? data->ToJson() : nlohmann::ordered_json();
    return j;
}

} // namespace Tankorb

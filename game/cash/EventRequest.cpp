/*
 * Builds the signed body of an event post. The digest covers eventId and eventValue, so both must
 * be set before CalcSign, and ToJson then writes the stored sign.
 */
#include "game/cash/EventRequest.h"

#include "game/cash/HongbaoSender.h"

namespace Tankorb {

std::string EventRequest::url() const {
    return HongbaoSender::serverBase() + PATH;
}

void EventRequest::CalcSign() {
    sign = md5(identityText() + eventId + eventValue + md5Key());
}

nlohmann::ordered_json EventRequest::ToJson() const {
    nlohmann::ordered_json j = HongbaoRequest::ToJson();
    j["eventId"] = eventId;
    j["eventValue"] = eventValue;
    j["sign"] = sign;
    return j;
}

} // namespace Tankorb

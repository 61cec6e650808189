// A named event posted to the cash server ("/eventpostpoint/v1") with a text value. The names
// and values the game posts are the constants below.
#pragma once

#include "game/cash/EventResponse.h"
#include "game/cash/HongbaoRequest.h"

#include <string>

namespace Tankorb {

class EventRequest : public HongbaoRequest {
public:
    using Response = EventResponse;
    static constexpr const char* PATH = "/eventpostpoint/v1";
    static constexpr int TIMEOUT = 2000; // ms

    static constexpr const char* EVT_REACH_GOAL = "reachGoal";
    static constexpr const char* EVT_WX_LOGIN = "wxLogin";
    static constexpr const char* EVT_GET_CASH_SWITCH = "cashUseValue";
    static constexpr const char* EVT_OPEN_TIXIAN_UI = "withdrawUseValue";
    static constexpr const char* EVT_GET_TIXIAN_SWITCH = "withdrawRetValue";
    static constexpr const char* EVT_VALUE_SUCCESS = "success";
    static constexpr const char* EVT_VALUE_FAIL = "fail";
    static constexpr const char* EVT_VALUE_OPEN = "1";
    static constexpr const char* EVT_VALUE_CLOSE = "0";
    static constexpr const char* EVT_VALUE_TIMEOUT_ERROR = "2";

    EventRequest() = default;

    std::string eventId;
    std::string eventValue;
    std::string sign;

    [[nodiscard]] std::string url() const override;
    // sign = MD5 of lsn, appid, pid, imei, eventId, eventValue, md5Key().
    void CalcSign() override;
    [[nodiscard]] nlohmann::ordered_json ToJson() const override;
};

} // namespace Tankorb

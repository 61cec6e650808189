// The answer to a posted event: only the base fields; it carries no signature, so every answer
// passes the check.
#pragma once

#include "game/cash/HongbaoResponse.h"

namespace Tankorb {

class EventRequest;

class EventResponse : public HongbaoResponse<EventRequest> {
public:
    [[nodiscard]] bool isSignValid(const EventRequest& req) const override;
};

} // namespace Tankorb

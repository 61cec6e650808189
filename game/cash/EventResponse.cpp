#include "game/cash/EventResponse.h"

namespace Tankorb {

bool EventResponse::isSignValid(const EventRequest&) const {
    return true; // event answers are not signed
}

} // namespace Tankorb

/*
 * Gives the neutral answers that a platform implementation inherits for each method it does not
 * override.
 */
#include "game/sdk/CoreBase.h"

namespace Qs {

CoreBase::~CoreBase() = default;

std::string CoreBase::GetChannel() {
    return {};
}
std::string CoreBase::GetPrjid() {
    return {};
}
std::string CoreBase::GetAppid() {
    return {};
}
std::string CoreBase::GetImei() {
    return {};
}
std::string CoreBase::GetLsn() {
    return {};
}
std::string CoreBase::GetPackageName() {
    return {};
}
std::string CoreBase::GetRedPacketSwitch() {
    return {};
}
// Doing nothing is a valid answer here, so callers get no sign that no page opened.
void CoreBase::OpenPrivacyPolicy() {}
void CoreBase::OpenFeedback() {}
void CoreBase::OpenUserAgreementByWeb() {}
void CoreBase::OpenActivityWeb(std::string_view, std::string_view) {}

} // namespace Qs

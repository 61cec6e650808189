/*
 * Passes each request straight to the platform implementation in mInterface and returns its answer
 * unchanged. The pointer is tested on every call, so without an implementation texts come back
 * empty and page requests do nothing.
 */
#include "game/sdk/CoreManager.h"

namespace Qs {

std::string CoreManager::GetChannel() {
    return mInterface ? mInterface->GetChannel() : std::string();
}
std::string CoreManager::GetPrjid() {
    return mInterface ? mInterface->GetPrjid() : std::string();
}
std::string CoreManager::GetAppid() {
    return mInterface ? mInterface->GetAppid() : std::string();
}
std::string CoreManager::GetImei() {
    return mInterface ? mInterface->GetImei() : std::string();
}
std::string CoreManager::GetLsn() {
    return mInterface ? mInterface->GetLsn() : std::string();
}
std::string CoreManager::GetPackageName() {
    return mInterface ? mInterface->GetPackageName() : std::string();
}

std::string CoreManager::GetRedPacketSwitch() {
    return mInterface ? mInterface->GetRedPacketSwitch() : std::string();
}

// The page methods return nothing, so a caller cannot tell a skipped request from one that reached
// the implementation.
void CoreManager::OpenPrivacyPolicy() {
    if (mInterface)
        mInterface->OpenPrivacyPolicy();
}

void CoreManager::OpenFeedback() {
    if (mInterface)
        mInterface->OpenFeedback();
}

void CoreManager::OpenUserAgreementByWeb() {
    if (mInterface)
        mInterface->OpenUserAgreementByWeb();
}

void CoreManager::OpenActivityWeb(std::string_view url, std::string_view title) {
    if (mInterface)
        mInterface->OpenActivityWeb(url, title);
}

} // namespace Qs

/*
 * Routes static calls to the manager that owns each service: CoreManager for information and web
 * pages, PayManager for the exit dialog, ToolManager for device actions and SocialManager for
 * login. Two templates fetch the manager at each call and tolerate a null one, so no pointer is
 * kept between calls.
 */
#include "game/sdk/PlatformUtils.h"

#include "game/sdk/CoreManager.h"
#include "game/sdk/PayManager.h"
#include "game/sdk/SocialManager.h"
#include "game/sdk/ToolManager.h"

namespace Tankorb {
namespace {
// Manager is named by the caller because it cannot be deduced from the arguments; fn is a member
// function pointer invoked on the instance.
template <typename Manager, typename Fn>
std::string coreText(Fn fn) {
    Manager* manager = Manager::Instance();
    return manager ? (manager->*fn)() : std::string();
}

// The arguments are forwarded, so a moved callback reaches the manager method without a copy here.
// With a null manager the call is skipped and the arguments are dropped.
template <typename Manager, typename Fn, typename... Args>
void call(Fn fn, Args&&... args) {
    if (Manager* manager = Manager::Instance())
        (manager->*fn)(std::forward<Args>(args)...);
}
} // namespace

std::string PlatformUtils::GetChannel() {
    return coreText<Qs::CoreManager>(&Qs::CoreManager::GetChannel);
}
std::string PlatformUtils::GetProjectId() {
    return coreText<Qs::CoreManager>(&Qs::CoreManager::GetPrjid);
}
std::string PlatformUtils::GetAppId() {
    return coreText<Qs::CoreManager>(&Qs::CoreManager::GetAppid);
}
std::string PlatformUtils::GetImei() {
    return coreText<Qs::CoreManager>(&Qs::CoreManager::GetImei);
}
std::string PlatformUtils::GetLsn() {
    return coreText<Qs::CoreManager>(&Qs::CoreManager::GetLsn);
}
std::string PlatformUtils::GetPackageName() {
    return coreText<Qs::CoreManager>(&Qs::CoreManager::GetPackageName);
}

std::string PlatformUtils::GetRedPacketSwitch() {
    return coreText<Qs::CoreManager>(&Qs::CoreManager::GetRedPacketSwitch);
}

void PlatformUtils::OpenPrivacyPolicy() {
    call<Qs::CoreManager>(&Qs::CoreManager::OpenPrivacyPolicy);
}
void PlatformUtils::OpenFeedback() {
    call<Qs::CoreManager>(&Qs::CoreManager::OpenFeedback);
}
void PlatformUtils::OpenUserAgreementByWeb() {
    call<Qs::CoreManager>(&Qs::CoreManager::OpenUserAgreementByWeb);
}

void PlatformUtils::OpenActivityWeb(std::string_view url, std::string_view title) {
    call<Qs::CoreManager>(&Qs::CoreManager::OpenActivityWeb, url, title);
}

// Written out because coreText returns only strings; a null manager reads as false.
bool PlatformUtils::IsSupportExit() {
    Qs::PayManager* manager = Qs::PayManager::Instance();
    return manager && manager->IsSupportExit();
}

void PlatformUtils::OpenExitGame() {
    call<Qs::PayManager>(&Qs::PayManager::OpenExitGame);
}
void PlatformUtils::ShockPhone() {
    call<Qs::ToolManager>(&Qs::ToolManager::ShockPhone);
}
void PlatformUtils::ApplicationExit() {
    call<Qs::ToolManager>(&Qs::ToolManager::ApplicationExit);
}
void PlatformUtils::SetKeyEnable() {
    call<Qs::ToolManager>(&Qs::ToolManager::SetKeyEnable);
}

// The login type is fixed here, and ownership of the callback passes on. If there is no manager,
// callFun is never called.
void PlatformUtils::WechatLogin(std::function<void(bool)> callFun) {
    call<Qs::SocialManager>(&Qs::SocialManager::Login, WECHAT_LOGIN_TYPE, std::move(callFun));
}

void PlatformUtils::WechatGetUserInfo(std::function<void(bool, const std::string&)> callFun) {
    call<Qs::SocialManager>(&Qs::SocialManager::GetUserInfo, WECHAT_LOGIN_TYPE, std::move(callFun));
}

} // namespace Tankorb

// The game's facade over the platform SDK for device and channel information, web pages, the
// messaging-app login, exit and vibration. Each call goes to its manager (made on first use);
// without an SDK the answers are false or "". Errors of the SDK's Java methods propagate to the
// caller (the controller's vibration falls back to the engine's when ShockPhone throws).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Tankorb {

class PlatformUtils {
public:
    PlatformUtils() = delete;

    // The distribution channel; the build flags of the application controller come from it.
    [[nodiscard]] static std::string GetChannel();
    [[nodiscard]] static std::string GetProjectId();
    [[nodiscard]] static std::string GetAppId();
    [[nodiscard]] static std::string GetImei();
    [[nodiscard]] static std::string GetLsn();
    [[nodiscard]] static std::string GetPackageName();
    [[nodiscard]] static std::string GetRedPacketSwitch();

    static void OpenPrivacyPolicy();
    static void OpenFeedback();
    static void OpenUserAgreementByWeb();
    static void OpenActivityWeb(std::string_view url, std::string_view title);

    [[nodiscard]] static bool IsSupportExit();
    static void OpenExitGame();
    static void ShockPhone();
    static void ApplicationExit();
    static void SetKeyEnable();

    // The results arrive on a later frame. A second call before the first result replaces the
    // first callback, which is then never called.
    static void WechatLogin(std::function<void(bool)> callFun);
    // (succeeded, user record text)
    static void WechatGetUserInfo(std::function<void(bool, const std::string&)> callFun);

    // The SDK's login type of the messaging app.
    static constexpr int WECHAT_LOGIN_TYPE = 1;
};

} // namespace Tankorb
